#include "shell/app_shell.h"

// FIXME: device enumeration and creation arrive with the graphics layer's backends.
Status CAppShell::EnumerateDevices() {
  return status::kNoCompatibleDevices;
}
Status CAppShell::OpenDevice() {
  return status::kFail;
}
