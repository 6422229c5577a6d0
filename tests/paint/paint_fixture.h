// SPDX-License-Identifier: GPL-3.0-or-later
// The program created headless with both planes' paint surfaces, the booth's images and the
// accessory parts' materials, on a virtual clock that moves on every counter read (so timed
// waits end).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "paint/paint_booth_layout.h"
#include "paint/swatches.h"
#include "tests/app/app_fixture.h"

class SteppingWindowSystem : public platform::HeadlessWindowSystem {
 public:
  int64_t stepMicros = 1000;
  std::function<void()> onCounterRead;
  // What the colour dialog was opened with, the last time.
  platform::ColorRef dialogInitialColor = 0;
  std::array<platform::ColorRef, 16> dialogCustomColors{};
  std::function<void()> onChooseColor;
  std::function<void()> onMessageBox;

  int MessageBox(platform::WindowHandle owner, const std::string& text, const char* caption,
                 uint32_t flags) override {
    if (onMessageBox) onMessageBox();
    return HeadlessWindowSystem::MessageBox(owner, text, caption, flags);
  }

  bool ChooseColor(platform::WindowHandle owner, platform::ColorRef* color,
                   std::array<platform::ColorRef, 16>* customColors) override {
    dialogInitialColor = *color;
    dialogCustomColors = *customColors;
    if (onChooseColor) onChooseColor();
    return HeadlessWindowSystem::ChooseColor(owner, color, customColors);
  }

  bool QueryPerformanceCounter(int64_t* ticks) const override {
    if (!HeadlessWindowSystem::QueryPerformanceCounter(ticks)) return false;
    *ticks += moved_;
    moved_ += stepMicros;
    if (onCounterRead) onCounterRead();
    return true;
  }

 private:
  mutable int64_t moved_ = 0;
};

class PaintFixture : public BasicAppFixture<SteppingWindowSystem> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

  void Start() {
    ASSERT_EQ(CreateApp(), status::kOk);
    // Past the welcome screen: a nested frame must not start it.
    app->introPending = 0;
    app->modes.currentPlane = 1;
    // Where the meshes have not given them yet: model textures of the surfaces' sizes (with a
    // chain of levels, as a mesh's texture file has) and one material per accessory part.
    for (int p = 0; p < kPlaneCount; ++p)
      for (int s = 0; s < kSurfaceCount; ++s) {
        if (app->planes.modelTexture[p][s]) continue;
        const uint32_t size = static_cast<uint32_t>(SurfaceSize(s).value);
        gfx::TexturePtr t;
        ASSERT_EQ(
            device()->CreateTexture(size, size, 0, 0, gfx::kFormatA8R8G8B8, gfx::kPoolManaged, &t),
            status::kOk);
        app->planes.modelTexture[p][s] = t.get();
        modelTextures.push_back(std::move(t));
      }
    for (int plane = 1; plane <= kPlaneCount; ++plane)
      for (const paint::Swatch& swatch : paint::kSwatches)
        for (int i = 0; i < swatch.partCount; ++i) {
          CPartMesh* mesh = app->PartMesh(plane, swatch.parts[i]);
          ASSERT_NE(mesh, nullptr);
          if (mesh->materials.empty()) {
            mesh->materials.resize(1);
            mesh->materialCount = 1;
          }
        }
    ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
    ASSERT_EQ(app->LoadPlaneSurfaces(2), status::kOk);
    for (int slot = 1; slot <= 5; ++slot) {
      if (app->art.uiTexture[slot]) continue;
      ASSERT_EQ(app->LoadInterfaceBitmap(kUiTextureIds[slot], &app->art.uiTexture[slot]),
                status::kOk);
    }
    if (!app->art.trimButton) {
      ASSERT_EQ(app->LoadInterfaceBitmap(paint::kBoothTrimBitmap, &app->art.trimButton),
                status::kOk);
    }
    for (int id : {220, 221, 210, 244})
      for (int slot = 0; slot < kSpriteTextureCount; ++slot) {
        if (kSpriteTextureIds[slot] != id || app->art.spriteTexture[slot]) continue;
        ASSERT_EQ(app->LoadInterfaceBitmap(id, &app->art.spriteTexture[slot]), status::kOk);
      }
    if (!app->art.sprite) {
      ASSERT_EQ(gfx::D3DXCreateSprite(device(), &app->art.sprite), status::kOk);
    }
  }

  // The window resized as the user drags its frame; the device is reset to the new size.
  void Resize(int width, int height) {
    const platform::Rect window =
        ws.AdjustWindowRect({0, 0, width, height}, app->windowStyle, true);
    ASSERT_TRUE(ws.SetWindowPos(app->window, window));
    app->HandleMessage(app->window, platform::msg::kEnterSizeMove, 0, 0);
    app->HandleMessage(app->window, platform::msg::kExitSizeMove, 0, 0);
    ASSERT_EQ(W(), width);
    ASSERT_EQ(H(), height);
    if (!app->art.sprite) {
      ASSERT_EQ(gfx::D3DXCreateSprite(device(), &app->art.sprite), status::kOk);
    }
  }

  // The panel drawn as the frame draws it, inside a scene.
  Status DrawBooth() {
    if (Status hr = device()->BeginScene(); Failed(hr)) return hr;
    const Status drawn = app->DrawPaintBooth();
    device()->EndScene();
    return drawn;
  }

  // The image's corner on screen, as the click handler places it.
  int ImageLeft() const { return W() - 300; }
  int ImageTop() const { return H() / 2 - 160; }
  // A left press at image pixel (x, y) of the shown surface, through the booth.
  bool ClickImage(int x, int y) {
    app->modes.paintBoothOn = 1;
    app->mouse.mouseX = ImageLeft() + x;
    app->mouse.mouseY = ImageTop() + y;
    return app->HandlePaintBoothClick();
  }

  gfx::Texture* Paint(int plane, int surface) const {
    return app->planes.paintSurface[plane - 1][surface].get();
  }
  gfx::Texture* Undo(int plane, int surface) const {
    return app->planes.undoSurface[plane - 1][surface].get();
  }
  gfx::Texture* Model(int plane, int surface) const {
    return app->planes.modelTexture[plane - 1][surface];
  }
  static std::vector<uint8_t> Pixels(const gfx::Texture* t) { return t->level(0).bytes; }
  // Pixel (x, y) of a texture, 0xAARRGGBB.
  static uint32_t At(const gfx::Texture* t, int x, int y) {
    return t->PixelArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  }
  static void Put(gfx::Texture* t, int x, int y, uint32_t argb) {
    gfx::TextureLevel& l = t->mutableLevel(0);
    std::memcpy(&l.bytes[static_cast<size_t>(y) * l.pitch + 4 * static_cast<size_t>(x)], &argb, 4);
    ++l.version;
  }
  const gfx::Material& Material0(int plane, PartKind kind) const {
    return app->PartMesh(plane, kind)->materials[0];
  }

  std::vector<gfx::TexturePtr> modelTextures;
};
