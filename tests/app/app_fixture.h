// SPDX-License-Identifier: GPL-3.0-or-later
// A CDesignApp created on the headless window system and the recording device, with the
// program's own resources (menus, dialogs, embedded art) and the build's data folder as the
// media folder. Tests drive it through messages as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "common/ids.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"

#ifndef WINGLOFT_DATA_DIR
#error "tests of the program need WINGLOFT_DATA_DIR (the build's data folder)"
#endif

// WindowSystem: the headless one, or a test's own kind of it (a clock that moves by itself).
template <class WindowSystem = platform::HeadlessWindowSystem>
class BasicAppFixture : public ::testing::Test {
 protected:
  WindowSystem ws;
  ProgramResources resources;
  std::unique_ptr<CDesignApp> app = std::make_unique<CDesignApp>();
  std::shared_ptr<gfx::recording::Log> log;
  gfx::recording::Options options;
  // Another graphics system to run on (the GL one); the recording one when empty.
  std::function<gfx::GraphicsSystemPtr()> createGraphics;

  // Creates the program; the window and device exist afterwards.
  Status CreateApp() {
    ws.SetMediaFolder(std::string(WINGLOFT_DATA_DIR) + "/");
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = createGraphics ? createGraphics : [this] {
      return gfx::recording::CreateGraphicsSystem(options, &log);
    };
    return app->Create(mi);
  }

  gfx::Device* device() const { return app->device.get(); }
  int W() const { return static_cast<int>(app->backBufferDesc.width); }
  int H() const { return static_cast<int>(app->backBufferDesc.height); }

  // The view's bitmaps (the strip's, the panel's, the title bar's and the sprite's), the
  // program's font and the sprite, where the device resources have not made them yet.
  void LoadViewArt() {
    for (size_t i = 0; i < app->art.uiTexture.size(); ++i) {
      if (!app->art.uiTexture[i]) {
        ASSERT_EQ(LoadBitmap(kUiTextureIds[i], &app->art.uiTexture[i]), status::kOk);
      }
    }
    for (size_t i = 0; i < app->art.spriteTexture.size(); ++i) {
      const int id = kSpriteTextureIds[i];
      if (!app->art.spriteTexture[i] && (id == 221 || id == 245)) {
        ASSERT_EQ(LoadBitmap(id, &app->art.spriteTexture[i]), status::kOk);
      }
    }
    if (!app->textFont->atlas()) {
      ASSERT_EQ(app->textFont->CreateGlyphTexture(device()), status::kOk);
      ASSERT_EQ(app->textFont->RestoreTextObjects(), status::kOk);
    }
    if (!app->art.sprite) {
      ASSERT_EQ(gfx::D3DXCreateSprite(device(), &app->art.sprite), status::kOk);
    }
  }
  // One of the program's bitmaps as an unscaled texture, magenta transparent.
  Status LoadBitmap(int id, gfx::TexturePtr* out) {
    return gfx::D3DXCreateTextureFromResourceExA(
        device(), &resources, id, 0, 0, 1, 0, gfx::kFormatUnknown, gfx::kPoolManaged,
        gfx::filter::kNone, gfx::filter::kNone, 0xFFFF00FF, out);
  }

  // Sends a command as the menu would, handled at once.
  intptr_t Command(int id) {
    return app->HandleMessage(app->window, platform::msg::kCommand, static_cast<uintptr_t>(id), 0);
  }
  // Delivers every queued message (posted commands, input) to the program.
  void Pump() {
    platform::Message m;
    while (ws.PeekMessage(&m, true)) {
      ws.TranslateMessage(m);
      ws.DispatchMessage(m);
    }
  }
};

using AppFixture = BasicAppFixture<>;
