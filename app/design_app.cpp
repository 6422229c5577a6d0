// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_app.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/window_limits.h"
#include "common/ids.h"

CDesignApp::CDesignApp() {
  // A failed allocation leaves its slot empty; nothing here may throw.
  textFont.reset(new (std::nothrow) CTextFont("Arial", 12, font_flags::kBold));
  // Each slot gets its mesh object once, here; loading and destroying work on that same object
  // later. Since a slot can be empty, the release methods below test each one before use.
  for (auto& plane : planes.partMeshes)
    for (auto& mesh : plane) mesh.reset(new (std::nothrow) CPartMesh());
  const ClientSize least = MinimumClientSize();
  minClientWidth = least.width;
  minClientHeight = least.height;
}

CDesignApp::~CDesignApp() = default;

// The format plays no part in the decision. Software vertex processing is accepted without looking
// at the light capability, because only hardware or mixed processing depends on what the adapter
// offers.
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
  // A missing paint cursor is reported but does not stop the start: paintCursor stays None and
  // Startup still returns kOk.
  if (paintCursor == platform::CursorHandle::None) {
    char text[64];
    std::snprintf(text, sizeof text, "Error Code: %i", static_cast<int>(ws->GetLastError()));
    ws->MessageBox(platform::WindowHandle::None, text, "Load Cursor FAILED", platform::mb::kOk);
  }
  // The program picks the cursor itself on every set-cursor request.
  ws->SetClassCursor(window, platform::CursorHandle::None);
  // With the class cursor gone, this gives the pointer a shape until the first set-cursor request.
  ws->SetCursor(arrowCursor);
  return status::kOk;
}

// The lighter of the two releases: the paint and undo surfaces and the interface textures stay,
// while ReleaseDeviceResources drops those too.
Status CDesignApp::ReleaseVolatileResources() {
  if (textFont) textFont->InvalidateTextObjects();
  for (auto& plane : planes.partMeshes)
    for (auto& mesh : plane)
      if (mesh) mesh->ReleaseDeviceCopy();
  art.sprite.reset();
  view.backgroundVertices.reset();
  view.backgroundIndices.reset();
  return status::kOk;
}

Status CDesignApp::ReleaseDeviceResources() {
  if (textFont) textFont->DeleteTextObjects();
  for (auto& plane : planes.partMeshes)
    for (auto& mesh : plane)
      if (mesh) mesh->Destroy();
  for (int p = 0; p < kPlaneCount; ++p) {
    for (int s = 0; s < kSurfaceCount; ++s) {
      planes.paintSurface[p][s].reset();
      planes.undoSurface[p][s].reset();
      // These are borrowed pointers, so they are cleared once the meshes have been destroyed above
      // and would otherwise dangle.
      planes.modelTexture[p][s] = nullptr;  // owned by the meshes
    }
  }
  for (auto& t : art.uiTexture) t.reset();
  art.trimButton.reset();
  art.backgroundTexture.reset();
  for (auto& t : art.spriteTexture) t.reset();
  art.sprite.reset();
  view.backgroundVertices.reset();
  view.backgroundIndices.reset();
  return status::kOk;
}

// The font object outlives a device: ReleaseDeviceResources deletes only its text objects, and
// LoadWelcomeResources creates the glyph texture again. It is therefore freed only here.
Status CDesignApp::Shutdown() {
  textFont.reset();
  return status::kOk;
}
