// Clicks on the Design Workshop screen and the changes they make.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
bool CDesignApp::HandleWorkshopClick() {
  return false;
}
void CDesignApp::ApplyPartSizes() {}
void CDesignApp::ApplyPartPositions() {}
