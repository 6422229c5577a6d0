// SPDX-License-Identifier: GPL-3.0-or-later
// The program headless on the recording device with the workshop shown, its sprite art
// loaded, and every command it receives (sent or posted) recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/app/app_fixture.h"

class CommandRecordingApp : public CDesignApp {
 public:
  std::vector<int> commands;
  intptr_t HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override {
    if (message == platform::msg::kCommand) commands.push_back(platform::LowWord(wParam));
    return CDesignApp::HandleMessage(w, message, wParam, lParam);
  }
};

// A sprite image as drawn: its bitmap resource and top-left corner.
struct SpriteDrawn {
  int resource;
  float x, y;
  bool operator==(const SpriteDrawn&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const SpriteDrawn& d) {
  return os << d.resource << "@(" << d.x << ", " << d.y << ")";
}

class WorkshopFixture : public AppFixture {
 protected:
  CommandRecordingApp* recorder = nullptr;

  // Creates the program with a back buffer of the given size, the workshop shown.
  void Start(uint32_t width = 1150, uint32_t height = 738) {
    auto a = std::make_unique<CommandRecordingApp>();
    recorder = a.get();
    app = std::move(a);
    ASSERT_EQ(CreateApp(), status::kOk);
    // The workshop lays itself out from the back buffer's size alone.
    app->backBufferDesc.width = width;
    app->backBufferDesc.height = height;
    LoadSpriteArt();
    app->modes.designShopOn = 1;
    recorder->commands.clear();
  }

  // The sprite and its textures, where start-up has not made them.
  void LoadSpriteArt() {
    if (!app->art.sprite) {
      ASSERT_EQ(gfx::D3DXCreateSprite(device(), &app->art.sprite), status::kOk);
    }
    for (int slot = 0; slot < kSpriteTextureCount; ++slot)
      if (!app->art.spriteTexture[slot]) {
        ASSERT_EQ(LoadBitmap(kSpriteTextureIds[slot], &app->art.spriteTexture[slot]), status::kOk)
            << kSpriteTextureIds[slot];
      }
  }

  using Drawn = SpriteDrawn;
  // The sprite images drawn since the log was last cleared, in order: resource and position.
  std::vector<Drawn> SpriteDraws() const {
    std::vector<Drawn> out;
    for (const auto& d : log->draws) {
      const gfx::Texture* t = d.state.textures[0].get();
      for (int slot = 0; slot < kSpriteTextureCount; ++slot)
        if (t && app->art.spriteTexture[slot].get() == t) {
          const gfx::Vec3 p = d.Position(0);
          out.push_back({kSpriteTextureIds[slot], p.x + 0.5f, p.y + 0.5f});
        }
    }
    return out;
  }

  // The workshop shown, its state and the design changes as a fresh program has them.
  void ResetWorkshop(const CDesignApp& fresh) {
    CDesignApp& a = *app;
    a.workshop = fresh.workshop;
    a.modes.paintBoothOn = fresh.modes.paintBoothOn;
    a.modes.designShopOn = 1;
    a.design.partSizeChange = fresh.design.partSizeChange;
    a.design.partPositionChange = fresh.design.partPositionChange;
    Pump();
    recorder->commands.clear();
  }

  // A left press at (x, y) as the message layer hands it over.
  bool Press(int x, int y) {
    app->mouse.mouseX = x;
    app->mouse.mouseY = y;
    return app->HandleWorkshopClick();
  }
  // Commands received so far, after delivering the posted ones.
  std::vector<int> Commands() {
    Pump();
    return recorder->commands;
  }
};
