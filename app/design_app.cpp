#include "app/design_app.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/ids.h"

const std::array<int, kUiTextureCount> kUiTextureIds = {164, 174, 175, 176, 177, 178, 179, 180,
                                                        181, 182, 183, 184, 185, 186, 187};
const std::array<const char*, kUiTextureCount> kUiTextureLabels = {
    "Buttons.bmp", "Colorb1.bmp",  "Colorb2.bmp", "Nextb2.bmp",   "Prevb2.bmp",
    "Undob2.bmp",  "Underbar.bmp", "pelk.bmp",    "info.bmp",     "control.bmp",
    "check.bmp",   "blsquare.bmp", "okb2.bmp",    "cancelb2.bmp", "Saveb2.bmp",
};
const std::array<int, kSpriteTextureCount> kSpriteTextureIds = {
    190, 191, 220, 221, 245, 192, 193, 194, 195, 218, 219, 253, 254, 255, 256, 282,
    283, 284, 285, 286, 287, 288, 289, 257, 196, 197, 198, 199, 210, 243, 211, 244,
    212, 213, 214, 215, 290, 291, 292, 216, 217, 242, 241, 240, 246, 247,
};

gfx::Texture* CDesignApp::SpriteTexture(int resourceId) const {
  for (int i = 0; i < kSpriteTextureCount; ++i)
    if (kSpriteTextureIds[i] == resourceId) return spriteTexture[i].get();
  return nullptr;
}

CDesignApp::CDesignApp() {
  // A failed allocation leaves its slot empty; nothing here may throw.
  textFont.reset(new (std::nothrow) CTextFont("Arial", 12, font_flags::kBold));
  for (auto& plane : partMeshes)
    for (auto& mesh : plane) mesh.reset(new (std::nothrow) CPartMesh());
}

CDesignApp::~CDesignApp() = default;

std::array<platform::ColorRef, 16> CDesignApp::MakeWhiteCustomColors() {
  std::array<platform::ColorRef, 16> colors;
  colors.fill(0x00FFFFFF);
  return colors;
}

std::array<std::array<char, 90>, kPlaneCount> CDesignApp::MakeDefaultPlaneFiles() {
  std::array<std::array<char, 90>, kPlaneCount> files{};
  std::strcpy(files[0].data(), "Default.akf");
  std::strcpy(files[1].data(), "Default2.akf");
  return files;
}

gfx::Texture* CDesignApp::UiTexture(int resourceId) const {
  for (int i = 0; i < kUiTextureCount; ++i)
    if (kUiTextureIds[i] == resourceId) return uiTexture[i].get();
  return nullptr;
}

Status CDesignApp::AcceptDevice(const gfx::Caps& caps, uint32_t behaviour, gfx::Format) {
  if (behaviour & gfx::behaviour::kPureDevice) return status::kFail;
  const bool wantsHardwareVertices = behaviour & (gfx::behaviour::kHardwareVertexProcessing |
                                                  gfx::behaviour::kMixedVertexProcessing);
  if (wantsHardwareVertices && !(caps.vertexProcessingCaps & gfx::caps::kVtxDirectionalLights))
    return status::kFail;
  return status::kOk;
}

Status CDesignApp::Startup() {
  platform::WindowSystem* ws = windowSystem();
  arrowCursor = ws->LoadCursor(platform::SystemCursor::Arrow);
  waitCursor = ws->LoadCursor(platform::SystemCursor::Wait);
  paintCursor = ws->LoadCursor(*instance.resources, resource_id::kPaintCursor);
  if (paintCursor == platform::CursorHandle::None) {
    char text[64];
    std::snprintf(text, sizeof text, "Error Code: %i", static_cast<int>(ws->GetLastError()));
    ws->MessageBox(platform::WindowHandle::None, text, "Load Cursor FAILED", platform::mb::kOk);
  }
  // The program picks the cursor itself on every set-cursor request.
  ws->SetClassCursor(window, platform::CursorHandle::None);
  ws->SetCursor(arrowCursor);
  return status::kOk;
}

Status CDesignApp::ReleaseVolatileResources() {
  if (textFont) textFont->InvalidateTextObjects();
  for (auto& plane : partMeshes)
    for (auto& mesh : plane)
      if (mesh) mesh->ReleaseDeviceCopy();
  sprite.reset();
  backgroundVertices.reset();
  backgroundIndices.reset();
  return status::kOk;
}

Status CDesignApp::ReleaseDeviceResources() {
  if (textFont) textFont->DeleteTextObjects();
  for (auto& plane : partMeshes)
    for (auto& mesh : plane)
      if (mesh) mesh->Destroy();
  for (int p = 0; p < kPlaneCount; ++p) {
    for (int s = 0; s < kSurfaceCount; ++s) {
      paintSurface[p][s].reset();
      undoSurface[p][s].reset();
      modelTexture[p][s] = nullptr;  // owned by the meshes
    }
  }
  for (auto& t : uiTexture) t.reset();
  backgroundTexture.reset();
  for (auto& t : spriteTexture) t.reset();
  sprite.reset();
  backgroundVertices.reset();
  backgroundIndices.reset();
  return status::kOk;
}

Status CDesignApp::Shutdown() {
  textFont.reset();
  return status::kOk;
}
