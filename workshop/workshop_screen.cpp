// The Design Workshop screen.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::RenderDesignShop() {
  return status::kOk;
}
void CDesignApp::DrawWorkshopPreview() {}
