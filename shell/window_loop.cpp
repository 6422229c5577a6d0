#include "shell/app_shell.h"

// FIXME: the window, the message loop and the frame clock arrive with the real window. Until
// then Create makes the graphics system object (or reports that it cannot) and stops there.
Status CAppShell::Create(const ModuleInstance& moduleInstance) {
  instance = moduleInstance;
  graphics = instance.createGraphics ? instance.createGraphics() : nullptr;
  if (!graphics) return ReportError(status::kNoDirect3D, 1);
  return status::kNotAvailable;
}

int CAppShell::Run() {
  return 0;
}

intptr_t CAppShell::HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam) {
  return windowSystem() ? windowSystem()->DefWindowProc(w, message, wParam, lParam) : 0;
}

void CAppShell::Pause(bool) {}
