// SPDX-License-Identifier: GPL-3.0-or-later
// The frame composition and the welcome screen, driven through the real loop with a clock
// that runs while the program looks into its queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/graphics/matrix.h"
#include "tests/app/running_app_fixture.h"

namespace {

constexpr uint32_t kWelcomeClear = 0xFF505060;

class Welcome : public RunningAppFixture {
 protected:
  bool sawPressToStart = false;
  float pressedAt = -1;  // running time when the user acted

  // The program's running time (frames, and with them appTime, stop while nothing changes).
  float Now() { return static_cast<float>(app->FrameClock(ClockQuery::Running)); }

  void SetUp() override {
    ASSERT_EQ(CreateApp(), status::kOk);
    ws.secondsPerPeek = 0.01;
  }
  // Called on every look into the queue. A welcome screen that never ends fails the test
  // instead of hanging it: a quit message ends any wait.
  void TrackPressToStart() {
    if (app->modes.pressToStartOn) sawPressToStart = true;
    if (Now() > 100 && !gaveUp) {
      gaveUp = true;
      ADD_FAILURE() << "the welcome screen did not end";
      ws.PostQuitMessage(0);
    }
  }
  bool gaveUp = false;
  // The user acts once appTime has reached `at` seconds.
  void UserActsAt(float at, std::function<void()> act) {
    ws.onPeek = [this, at, act] {
      TrackPressToStart();
      if (pressedAt < 0 && Now() >= at) {
        pressedAt = Now();
        act();
      }
    };
  }
  // The first frame: it runs the welcome screen to its end.
  void FirstFrame() {
    ws.AdvanceClock(0.02);
    ASSERT_EQ(app->RenderOneFrame(), status::kOk);
  }
  void ExpectWorkshop() {
    EXPECT_EQ(app->modes.welcomeOn, 0);
    EXPECT_EQ(app->modes.pressToStartOn, 0);
    EXPECT_EQ(app->modes.designShopOn, 1);
    EXPECT_EQ(app->modes.currentPlane, 1);
    EXPECT_EQ(app->modes.viewButtonsOn, 1);
    EXPECT_EQ(app->introPending, 0);
  }
};

TEST_F(Welcome, AKeyWithinTheFirstSecondsSkipsPressToStart) {
  UserActsAt(0.5f, [this] { ws.PostKey(app->window, 'X', true); });
  FirstFrame();
  EXPECT_GE(pressedAt, 0.5f);
  EXPECT_LT(pressedAt, 1.5f);
  EXPECT_FALSE(sawPressToStart);
  ExpectWorkshop();
}

TEST_F(Welcome, WithoutAKeyPressToStartWaitsWithoutLimit) {
  UserActsAt(30.0f, [this] { ws.PostMouse(app->window, platform::msg::kLButtonDown, 5, 5); });
  FirstFrame();
  EXPECT_TRUE(sawPressToStart);
  EXPECT_GE(pressedAt, 30.0f);
  ExpectWorkshop();
}

// What the user does while "Press To Start" is shown.
struct UserAction {
  const char* name;
  void (*act)(CDesignApp&, ScriptedWindowSystem&);
};

void PrintTo(const UserAction& a, std::ostream* os) {
  *os << a.name;
}

class WelcomeEnds : public Welcome, public ::testing::WithParamInterface<UserAction> {};

TEST_P(WelcomeEnds, OnThisActionButNotOnAMoveOrAKeyRelease) {
  int step = 0;
  ws.onPeek = [&] {
    TrackPressToStart();
    if (Now() >= 2.0f && step == 0) {
      ++step;
      ws.PostMouse(app->window, platform::msg::kMouseMove, 50, 50);
      ws.PostKey(app->window, 'Z', false);
    } else if (Now() >= 2.5f && step == 1) {
      ++step;
      EXPECT_EQ(app->modes.welcomeOn, 1);
      GetParam().act(*app, ws);
    }
  };
  FirstFrame();
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(sawPressToStart);
  ExpectWorkshop();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, WelcomeEnds,
    ::testing::Values(UserAction{"Key",
                                 [](CDesignApp& a, ScriptedWindowSystem& w) {
                                   w.PostKey(a.window, 'Q', true);
                                 }},
                      UserAction{"LeftButton",
                                 [](CDesignApp& a, ScriptedWindowSystem& w) {
                                   w.PostMouse(a.window, platform::msg::kLButtonDown, 9, 9);
                                 }},
                      UserAction{"RightButton",
                                 [](CDesignApp& a, ScriptedWindowSystem& w) {
                                   w.PostMouse(a.window, platform::msg::kRButtonDown, 9, 9);
                                 }},
                      UserAction{"FocusLostSent",
                                 [](CDesignApp& a, ScriptedWindowSystem& w) {
                                   w.SendMessage(a.window, platform::msg::kKillFocus, 0, 0);
                                 }},
                      UserAction{"FocusLostPosted",
                                 [](CDesignApp& a, ScriptedWindowSystem& w) {
                                   w.PostMessage(a.window, platform::msg::kKillFocus, 0, 0);
                                 }}),
    [](const ::testing::TestParamInfo<UserAction>& info) { return info.param.name; });

TEST_F(Welcome, OpeningTheMenuEndsItBeforeTheChosenCommandActs) {
  // A menu click reaches the program only as the sent menu-loop messages and a posted
  // command: the welcome screen must end first, so that the command acts in the Design
  // Workshop on plane 1 and not on the welcome screen's plane 0.
  UserActsAt(2.0f, [this] {
    ws.SendMessage(app->window, platform::msg::kEnterMenuLoop, 0, 0);
    ws.PostMessage(app->window, platform::msg::kCommand, command::kFlightSimulator, 0);
    ws.SendMessage(app->window, platform::msg::kExitMenuLoop, 0, 0);
  });
  FirstFrame();
  EXPECT_GE(pressedAt, 2.0f);
  ExpectWorkshop();
  Pump();
  EXPECT_EQ(app->flightSimOn, 1);
  EXPECT_EQ(app->modes.designShopOn, 0);
  EXPECT_EQ(app->modes.currentPlane, 1);
  EXPECT_EQ(ws.GetWindowText(app->window),
            "Wingloft - Plane #1  Default.akf  -  R/C Flight Simulator ");
}

TEST_F(Welcome, AcceleratorsAreNotTranslatedDuringTheWelcomeScreen) {
  // F3 is the Paint Booth's accelerator; in the welcome loop it is only a key.
  UserActsAt(0.2f, [this] { ws.PostKey(app->window, platform::vk::kF3, true); });
  FirstFrame();
  ExpectWorkshop();
  EXPECT_EQ(app->modes.paintBoothOn, 0);
}

// Where a text or picture was drawn: the top-left of its pre-transformed vertices.
gfx::Vec2 TopLeft(const gfx::recording::DrawRecord& d) {
  gfx::Vec2 p{1e9f, 1e9f};
  for (uint32_t i = 0; i < d.VertexCount(); ++i) {
    p.x = std::min(p.x, d.Position(i).x);
    p.y = std::min(p.y, d.Position(i).y);
  }
  return p;
}

TEST_F(Welcome, ScreenClearsWhatWasDrawnBeforeAndPlacesItsPictures) {
  // A frame of the welcome screen with the twin view and the diagnostic lines on: both are
  // drawn, then cleared away by the welcome screen.
  app->introPending = 0;
  app->modes.sideBySideOn = 1;
  app->modes.positionInfoOn = 1;
  app->modes.pressToStartOn = 1;
  log->calls.clear();
  log->draws.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);

  const auto& calls = log->calls;
  const auto welcomeClear = std::find_if(calls.begin(), calls.end(), [](const auto& c) {
    return c.name == "Clear" && c.b == kWelcomeClear;
  });
  ASSERT_NE(welcomeClear, calls.end());
  const auto isDraw = [](const auto& c) { return c.name.rfind("Draw", 0) == 0; };
  const auto drawsBefore = std::count_if(calls.begin(), welcomeClear, isDraw);
  // Both planes and four lines of text at least.
  EXPECT_GT(drawsBefore, 34);
  const auto drawsAfter = std::count_if(welcomeClear, calls.end(), isDraw);
  EXPECT_GE(drawsAfter, 6);  // logo, two texts, three pictures

  const float w = static_cast<float>(W());
  const auto drawnAt = [&](gfx::Texture* texture, float x, float y) {
    return std::any_of(log->draws.begin(), log->draws.end(), [&](const auto& d) {
      const gfx::Vec2 p = TopLeft(d);
      return d.state.textures[0].get() == texture && std::abs(p.x - (x - 0.5f)) < 1e-3f &&
             std::abs(p.y - (y - 0.5f)) < 1e-3f;
    });
  };
  EXPECT_TRUE(drawnAt(app->art.uiTexture[7].get(), w / 2 - 118, 15));
  EXPECT_TRUE(drawnAt(app->art.spriteTexture[SpriteSlot(213)].get(), w / 2 - 460, 110));
  EXPECT_TRUE(drawnAt(app->art.spriteTexture[SpriteSlot(214)].get(), w / 2 - 128, 110));
  EXPECT_TRUE(drawnAt(app->art.spriteTexture[SpriteSlot(215)].get(), w / 2 + 204, 110));

  // "Press To Start" at y 640 whatever the height: glyph quads that start on that row.
  const bool textAt640 = std::any_of(log->draws.begin(), log->draws.end(), [&](const auto& d) {
    for (uint32_t i = 0; i < d.VertexCount(); ++i) {
      const gfx::Vec3 p = d.Position(i);
      if (std::abs(p.y - 640) < 1.0f && p.x >= w / 2 - 51 && p.x < w / 2 + 60) return true;
    }
    return false;
  });
  EXPECT_TRUE(textAt640);

  // Without "Press To Start" neither the text row nor the pictures.
  app->modes.pressToStartOn = 0;
  log->draws.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);
  EXPECT_FALSE(drawnAt(app->art.spriteTexture[SpriteSlot(213)].get(), w / 2 - 460, 110));
  EXPECT_TRUE(drawnAt(app->art.uiTexture[7].get(), w / 2 - 118, 15));
}

TEST_F(Welcome, ACloseDuringTheWelcomeScreenEndsTheProgramWithoutDrawingAgain) {
  int presentsAtClose = -1;
  ws.onPeek = [&] {
    if (app->modes.pressToStartOn && presentsAtClose < 0) {
      ws.SendMessage(app->window, platform::msg::kClose, 0, 0);
      presentsAtClose = log->presents;
    }
  };
  ws.AdvanceClock(0.02);
  EXPECT_EQ(app->Run(), 0);
  ASSERT_GE(presentsAtClose, 0);
  EXPECT_EQ(log->presents, presentsAtClose);
  EXPECT_FALSE(ws.IsWindow(app->window));
  EXPECT_EQ(app->device, nullptr);
  EXPECT_EQ(app->modes.designShopOn, 0);
}

class Frame : public RunningAppFixture {};

TEST_F(Frame, PlanesDrawnBySelectionAndTwinView) {
  StartRunning();
  app->modes.designShopOn = 0;
  app->modes.viewButtonsOn = 0;
  app->view.plane2World = gfx::D3DXMatrixTranslation(7, 7, 7);
  struct Case {
    int plane;
    int twin;
    bool plane1, plane2;
  } cases[] = {{1, 0, true, false}, {2, 0, false, true}, {1, 1, true, true}, {2, 1, true, true}};
  for (const Case& c : cases) {
    app->modes.currentPlane = c.plane;
    app->modes.sideBySideOn = c.twin;
    log->draws.clear();
    ASSERT_EQ(app->DrawFrame(), status::kOk);
    const auto n2 = std::count_if(log->draws.begin(), log->draws.end(), [&](const auto& d) {
      return d.state.world == app->view.plane2World;
    });
    const auto n1 = std::count_if(log->draws.begin(), log->draws.end(), [&](const auto& d) {
      return d.state.world == app->view.fuselageWorld;
    });
    EXPECT_EQ(n1 > 0, c.plane1) << c.plane << c.twin;
    EXPECT_EQ(n2 > 0, c.plane2) << c.plane << c.twin;
  }
}

TEST_F(Frame, BackgroundQuadWhenSwitchedOn) {
  StartRunning();
  app->modes.designShopOn = 0;
  app->modes.currentPlane = 0;
  const auto backgroundDraws = [&] {
    return std::count_if(log->draws.begin(), log->draws.end(), [&](const auto& d) {
      return d.state.textures[0] == app->art.backgroundTexture;
    });
  };
  log->draws.clear();
  app->DrawFrame();
  EXPECT_EQ(backgroundDraws(), 0);
  Command(40007);
  ASSERT_EQ(app->modes.backgroundOn, 1);
  log->draws.clear();
  app->DrawFrame();
  ASSERT_EQ(backgroundDraws(), 1);
  const auto& d = *std::find_if(log->draws.begin(), log->draws.end(), [&](const auto& r) {
    return r.state.textures[0] == app->art.backgroundTexture;
  });
  EXPECT_EQ(d.format, gfx::fvf::kScreenTextured);
  EXPECT_EQ(d.stride, 24u);
  EXPECT_EQ(d.primitiveCount, 2u);
  EXPECT_EQ(d.state.renderStates[gfx::kRsFillMode], gfx::kFillSolid);
}

// A text as drawn: where its first glyph sits, its colour, and the characters read back from
// the atlas cells its quads show.
struct DrawnText {
  float x = 0, y = 0;
  uint32_t colour = 0;
  std::string text;
  bool operator==(const DrawnText&) const = default;
};

void PrintTo(const DrawnText& t, std::ostream* os) {
  *os << "(" << t.x << ", " << t.y << ", 0x" << std::hex << t.colour << std::dec << ") \"" << t.text
      << "\"";
}

std::vector<DrawnText> TextsDrawn(const gfx::recording::Log& log, const CTextFont& font) {
  std::vector<DrawnText> texts;
  for (const auto& d : log.draws) {
    if (d.state.textures[0].get() != font.atlas() || d.format != gfx::fvf::kScreenColorTextured)
      continue;
    DrawnText t;
    // Vertex 1 of each quad is its top-left corner: position, colour, (left, top) in the atlas.
    for (uint32_t q = 0; q * 6 + 1 < d.VertexCount(); ++q) {
      const uint8_t* v = d.vertices.data() + size_t(q * 6 + 1) * d.stride;
      float x, y, u, w;
      uint32_t colour;
      std::memcpy(&x, v, 4);
      std::memcpy(&y, v + 4, 4);
      std::memcpy(&colour, v + 16, 4);
      std::memcpy(&u, v + 20, 4);
      std::memcpy(&w, v + 24, 4);
      if (q == 0) t = {x + 0.5f, y + 0.5f, colour, ""};
      char c = '?';
      for (int g = 0; g < kGlyphCount; ++g)
        if (font.glyphRects[g][0] == u && font.glyphRects[g][1] == w) c = char(kFirstGlyph + g);
      t.text += c;
    }
    texts.push_back(t);
  }
  return texts;
}

TEST_F(Frame, DiagnosticLinesShowTheLabelsTheViewDirectionAndThePosition) {
  StartRunning();
  app->modes.designShopOn = 0;
  app->modes.viewButtonsOn = 0;
  app->modes.positionInfoOn = 1;
  std::strcpy(app->frameRateLabel.data(), "59.94 fps (800x600x32) (D16)");
  ASSERT_STRNE(app->deviceLabel.data(), "");
  app->view.viewDirection = {0.25f, -0.5f, 1.0f};
  app->setModelPosition({1.5f, -2.25f, 3.0f});
  log->draws.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);

  constexpr uint32_t yellow = 0xFFFFFF00;
  const std::vector<DrawnText> expected = {
      {2, 0, yellow, app->frameRateLabel.data()},
      {2, 20, yellow, app->deviceLabel.data()},
      {2, 40, yellow, "Direction x=-0.25, y=0.50, z=-1.00"},
      {2, 60, yellow, "Position x=1.50, y=-2.25, z=3.00"},
  };
  EXPECT_EQ(TextsDrawn(*log, *app->textFont), expected);

  app->modes.positionInfoOn = 0;
  log->draws.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);
  EXPECT_TRUE(TextsDrawn(*log, *app->textFont).empty());
}

TEST_F(Frame, SceneThatCannotBeginFailsOnlyTheWorkshop) {
  StartRunning();
  const size_t boxesBefore = ws.boxes().size();
  // A scene already begun makes the frame's own BeginScene fail.
  ASSERT_EQ(device()->BeginScene(), status::kOk);
  EXPECT_TRUE(Failed(app->DrawFrame()));
  ASSERT_EQ(ws.boxes().size(), boxesBefore + 1);
  const auto& box = ws.boxes().back();
  EXPECT_EQ(box.text, "\n  Error encountered in RenderDesignShop().  \n\n");
  EXPECT_EQ(box.caption, "PELK Demo Program");
  EXPECT_EQ(box.owner, platform::WindowHandle::None);
  EXPECT_EQ(box.flags, platform::mb::kOk);

  // The 3D view draws nothing more, and that is no error.
  app->modes.designShopOn = 0;
  app->modes.positionInfoOn = 1;
  log->draws.clear();
  EXPECT_EQ(app->DrawFrame(), status::kOk);
  EXPECT_TRUE(log->draws.empty());
  EXPECT_EQ(ws.boxes().size(), boxesBefore + 1);
  ASSERT_EQ(device()->EndScene(), status::kOk);
}

TEST_F(Frame, ControlPanelIsDrawnOverTheWorkshopInsteadOfIt) {
  StartRunning();
  ASSERT_EQ(app->modes.designShopOn, 1);
  const auto clearedWith = [&](uint32_t colour) {
    return std::any_of(log->clears.begin(), log->clears.end(),
                       [&](const auto& c) { return c.color == colour; });
  };
  log->clears.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);
  EXPECT_FALSE(clearedWith(0xFF5070A8));

  app->modes.controlPanelOn = 1;
  log->clears.clear();
  log->draws.clear();
  ASSERT_EQ(app->DrawFrame(), status::kOk);
  EXPECT_TRUE(clearedWith(0xFF5070A8));
  EXPECT_FALSE(log->draws.empty());
  // No plane: the panel is drawn instead of the whole view.
  EXPECT_TRUE(std::none_of(log->draws.begin(), log->draws.end(), [&](const auto& d) {
    return d.state.world == app->view.fuselageWorld;
  }));
}

}  // namespace
