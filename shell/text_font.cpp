#include "shell/text_font.h"

#include <cstring>

CTextFont::CTextFont(const char* face, int height, int flags) : height_(height), flags_(flags) {
  std::strncpy(faceName_.data(), face, faceName_.size() - 1);
}

// FIXME: the glyph atlas and drawing arrive with the on-screen text; until then the font has
// no device objects and DrawString fails the way it does without a device.
Status CTextFont::CreateGlyphTexture(gfx::Device* device) {
  device_ = device;
  return status::kOk;
}
Status CTextFont::RestoreTextObjects() {
  return status::kOk;
}
Status CTextFont::InvalidateTextObjects() {
  return status::kOk;
}
Status CTextFont::DeleteTextObjects() {
  device_ = nullptr;
  return status::kOk;
}
Status CTextFont::DrawString(float, float, uint32_t, const char*, int) {
  return status::kFail;
}
