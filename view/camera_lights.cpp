// The fixed camera, light and render states, set after every device creation or reset.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::RestoreViewObjects() {
  return CAppShell::RestoreViewObjects();
}
