// The nine paint surfaces of each plane and the colour-keyed interface bitmaps.
#include "app/design_app.h"

// FIXME: placeholders until this subsystem is built; each keeps the program running as if
// the feature were absent.
Status CDesignApp::LoadSurfaceImage(int, gfx::TexturePtr*) {
  return status::kFail;
}
Status CDesignApp::LoadPlaneSurfaces(int) {
  return status::kFail;
}
Status CDesignApp::CopySurfaceToModel(int, int) {
  return status::kFail;
}
Status CDesignApp::LoadInterfaceBitmap(int, gfx::TexturePtr*) {
  return status::kFail;
}
