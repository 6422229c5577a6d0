// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_shell.h"

// Supplies the application base's default hooks, which touch no state, so a derived class
// overrides only those it has work for.
CAppShell::CAppShell() = default;
CAppShell::~CAppShell() = default;

Status CAppShell::FitWindowStyle() {
  return status::kOk;
}
Status CAppShell::AcceptDevice(const gfx::Caps&, uint32_t, gfx::Format) {
  return status::kOk;
}
Status CAppShell::Startup() {
  return status::kOk;
}
Status CAppShell::LoadDeviceResources() {
  return status::kOk;
}
Status CAppShell::RestoreViewObjects() {
  return status::kOk;
}
Status CAppShell::AdvanceFrame() {
  return status::kOk;
}
Status CAppShell::DrawFrame() {
  return status::kOk;
}
Status CAppShell::ReleaseVolatileResources() {
  return status::kOk;
}
Status CAppShell::ReleaseDeviceResources() {
  return status::kOk;
}
Status CAppShell::Shutdown() {
  return status::kOk;
}
void CAppShell::PlayIntro() {}
void CAppShell::ApplyJoystick() {}
Status CAppShell::StepMotion() {
  return status::kOk;
}
// An application that animates by itself must override this, since false tells the shell that
// nothing moves on its own.
bool CAppShell::Moving() const {
  return false;
}
bool CAppShell::RefreshedEverySecond() const {
  return false;
}
