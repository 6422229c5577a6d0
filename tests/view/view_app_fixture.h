// SPDX-License-Identifier: GPL-3.0-or-later
// The program with the view's bitmaps and sprite loaded, recording the key and command
// messages that reach its window procedure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "common/ids.h"
#include "shell/graphics/matrix.h"
#include "tests/app/app_fixture.h"

struct SeenMessage {
  uint32_t message;
  uintptr_t wParam;
  int controlPanelOn;  // at the time it arrived
  bool operator==(const SeenMessage&) const = default;
};

inline void PrintTo(const SeenMessage& m, std::ostream* os) {
  *os << "{" << m.message << ", " << m.wParam << ", panel " << m.controlPanelOn << "}";
}

class RecordingApp : public CDesignApp {
 public:
  intptr_t HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override {
    if (message == platform::msg::kKeyDown || message == platform::msg::kKeyUp ||
        message == platform::msg::kCommand)
      seen.push_back({message, wParam, modes.controlPanelOn});
    return CDesignApp::HandleMessage(w, message, wParam, lParam);
  }
  std::vector<SeenMessage> seen;
};

class ViewApp : public AppFixture {
 protected:
  RecordingApp* rec = nullptr;

  // One fixed motion step and the frame's bookkeeping after it.
  Status StepFrame() {
    if (Status hr = app->StepMotion(); Failed(hr)) return hr;
    return app->AdvanceFrame();
  }

  // Creates the program with the given back-buffer size, with the strip's, the panel's and the
  // title bar's bitmaps and the sprite.
  void Start(uint32_t width = 800, uint32_t height = 600) {
    auto r = std::make_unique<RecordingApp>();
    rec = r.get();
    app = std::move(r);
    ASSERT_EQ(CreateApp(), status::kOk);
    // Past the welcome screen: a nested frame must not start it.
    app->introPending = 0;
    // The view lays itself out from the back buffer's size alone.
    app->backBufferDesc.width = width;
    app->backBufferDesc.height = height;
    ASSERT_EQ(W(), int(width));
    ASSERT_EQ(H(), int(height));
    ASSERT_NO_FATAL_FAILURE(LoadViewArt());
    Pump();
    rec->seen.clear();
    log->Clear();
  }

  // Every command waiting in the queue, taken out.
  std::vector<int> PostedCommands() {
    std::vector<int> commands;
    platform::Message m;
    while (ws.PeekMessage(&m, true))
      if (m.message == platform::msg::kCommand) commands.push_back(platform::LowWord(m.wParam));
    return commands;
  }

  // The top-left corner of each draw with this texture, in pixels.
  std::vector<gfx::Vec2> DrawsOf(gfx::Texture* texture) const {
    std::vector<gfx::Vec2> at;
    for (const auto& d : log->draws) {
      if (d.state.textures[0].get() != texture || d.VertexCount() == 0) continue;
      gfx::Vec2 corner{1e9f, 1e9f};
      for (uint32_t i = 0; i < d.VertexCount(); ++i) {
        corner.x = std::min(corner.x, d.Position(i).x);
        corner.y = std::min(corner.y, d.Position(i).y);
      }
      at.push_back({corner.x + 0.5f, corner.y + 0.5f});  // the sprite's half-pixel shift
    }
    return at;
  }
};

namespace gfx {
inline bool operator==(const Vec2& a, const Vec2& b) {
  return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& os, const Vec2& v) {
  return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vec3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace gfx

inline void ExpectMatrixNear(const gfx::Matrix& a, const gfx::Matrix& b, float eps = 1e-5f,
                             const char* what = "") {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << what << " [" << r << "][" << c << "]";
}
inline void ExpectVecNear(const gfx::Vec3& a, const gfx::Vec3& b, float eps = 1e-5f,
                          const char* what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}
// The rotation part of a matrix (translation row zeroed).
inline gfx::Matrix RotationOf(gfx::Matrix m) {
  m.SetTranslation({});
  return m;
}
