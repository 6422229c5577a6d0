// Assembly of the two planes from their part meshes, the device resources, and drawing.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::LoadDeviceResources() {
  return CAppShell::LoadDeviceResources();
}
Status CDesignApp::LoadGroup(int, PartGroup) {
  return status::kFail;
}
Status CDesignApp::RebuildGroup(PartGroup) {
  return status::kFail;
}
Status CDesignApp::RebuildPlane(int) {
  return status::kFail;
}
int CDesignApp::DrawPlane(int) {
  return 1;
}
