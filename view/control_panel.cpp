// The Control Panel overlay.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::RenderControlPanel() {
  return status::kOk;
}
bool CDesignApp::HandleControlPanelClick() {
  return false;
}
