// The Paint Booth panel: drawing, clicks, the colour dialog.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::DrawPaintBooth() {
  return status::kOk;
}
bool CDesignApp::DrawScreenQuad(gfx::Texture*, float, float, float, float, uint32_t, float) {
  return false;
}
bool CDesignApp::HandlePaintBoothClick() {
  return false;
}
bool CDesignApp::ChoosePaintColor() {
  return false;
}
