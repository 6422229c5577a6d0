// Painting a surface: flood fill at the click, swatch colours, undo.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::PaintAt(int, bool) {
  return status::kOk;
}
uint32_t CDesignApp::ReadFillPixel(int, int) const {
  return 0;
}
void CDesignApp::WriteFillPixel(int, int, uint32_t) {}
platform::ColorRef CDesignApp::ReadSwatchColor(int, int) const {
  return 0;
}
void CDesignApp::PaintSwatches() {}
void CDesignApp::SyncSwatchColors() {}
void CDesignApp::UndoSwatchColors() {}
Status CDesignApp::UndoPaint() {
  return status::kOk;
}
