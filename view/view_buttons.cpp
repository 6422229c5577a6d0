// The view button strip.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::DrawViewButtons() {
  return status::kOk;
}
bool CDesignApp::HandleViewButtonClick() {
  return false;
}
