// SPDX-License-Identifier: GPL-3.0-or-later
// The view button strip: what it draws where, and what each press sends or does.
#include <gtest/gtest.h>

#include <string>

#include "tests/view/view_app_fixture.h"

namespace {

namespace vk = platform::vk;
namespace msg = platform::msg;
using gfx::D3DXMatrixRotationYawPitchRoll;

constexpr uint32_t kDown = msg::kKeyDown;

// What one press did.
struct Outcome {
  // What HandleViewButtonClick returned, which is true also for a press that is taken but does
  // nothing.
  bool handled = false;
  // Messages that reached the window procedure during the call itself; those in posted were still
  // waiting in the queue afterwards.
  std::vector<SeenMessage> sent;
  std::vector<int> posted;
  // The view's own record of the arrow being held, which the button's release needs later.
  int heldKey = 0, keyHeld = 0;
  int preset = 0;  // the preset whose attitude plane 1 got, 0 for none
};

class ViewButtons : public ViewApp {
 protected:
  // Plays one press at a window position and gathers its effects. The state it reports on is reset
  // first, so nothing left by an earlier press shows up; key rates, modifiers and
  // buttonRepeatCount are left as they are.
  Outcome Press(int x, int y) {
    app->view.keyHeld = 0;
    app->view.heldKey = 0;
    // A turn of 0.7 rad about X matches none of the four presets below, so preset stays 0 unless
    // the press really sets an attitude.
    app->view.fuselageWorld = gfx::D3DXMatrixRotationX(0.7f);
    rec->seen.clear();
    // Called only to empty the queue; the commands it returns are dropped.
    PostedCommands();
    app->mouse.mouseX = x;
    app->mouse.mouseY = y;
    Outcome o;
    o.handled = app->HandleViewButtonClick();
    o.sent = rec->seen;
    // This takes the commands out without running them, so the modes they would switch stay as
    // they were.
    o.posted = PostedCommands();
    o.heldKey = app->view.heldKey;
    o.keyHeld = app->view.keyHeld;
    const float hp = 1.5707964f, pi = 3.1415927f;
    const gfx::Matrix presets[] = {D3DXMatrixRotationYawPitchRoll(0, hp, pi),
                                   D3DXMatrixRotationYawPitchRoll(-hp, 0, 0),
                                   D3DXMatrixRotationYawPitchRoll(0, hp, 0),
                                   D3DXMatrixRotationYawPitchRoll(-1.72f, 0.32f, 0.52f)};
    // Only the rotation is compared, since a preset also moves the plane. Element i is row i / 4,
    // column i % 4, so i = 6 is row 1, column 2.
    for (int k = 0; k < 4; ++k) {
      const gfx::Matrix r = RotationOf(app->view.fuselageWorld);
      bool same = true;
      for (int i = 0; i < 16; ++i)
        same = same && std::abs(r.m[i / 4][i % 4] - presets[k].m[i / 4][i % 4]) < 1e-5f;
      // Presets count from 1, so that 0 can stand for none.
      if (same) o.preset = k + 1;
    }
    return o;
  }

  // The Paint Booth's Help and Next Step, with the strip hidden.
  void CheckBoothButtons(int height) {
    // The height decides whether the two buttons act; the window is 800 wide in both runs.
    Start(800, height);
    app->modes.paintBoothOn = 1;
    app->modes.viewButtonsOn = 0;
    // Integer halves: 600 gives 300 + 150 + 20 = 470, and 601 gives the same 470, so both heights
    // press the same pixels and only the height limit differs.
    const int y = height / 2 + (height / 2) / 2 + 20;
    // Queued ahead of the press, because the dialog has to be answered while HandleViewButtonClick
    // is still running.
    ws.QueueDialogAnswer(platform::kIdOk);
    const Outcome help = Press(W() - 254, y);
    EXPECT_TRUE(help.handled);
    EXPECT_TRUE(help.posted.empty());
    if (height > 600) {
      ASSERT_EQ(ws.dialogs().size(), 1u);
      EXPECT_EQ(ws.dialogs().back().templateId, resource_id::kDemoHelpDialog);
    } else {
      // The press was still reported as handled above, so it does not fall through to whatever
      // lies under the button.
      EXPECT_TRUE(ws.dialogs().empty());
    }
    const Outcome next = Press(W() - 48, y + 19);
    EXPECT_TRUE(next.handled);
    EXPECT_EQ(next.posted,
              height > 600 ? std::vector<int>{command::kPaintBooth} : std::vector<int>{});
    // Just outside them nothing takes the press.
    EXPECT_FALSE(Press(W() - 199, y).handled);
    // At a width of 800 this is (640, 490), one row below the Next Step press at y + 19. The next
    // check is one column further left, and the last is one row above the Help press.
    EXPECT_FALSE(Press(W() - 160, y + 20).handled);
    EXPECT_FALSE(Press(W() - 161, y).handled);
    EXPECT_FALSE(Press(W() - 254, y - 1).handled);
  }

  // Every button of the strip: its rectangle as offsets from (W, H) and what a press does.
  void CheckEveryButton() {
    // Presses each rectangle at its first and last pixel and just past its right and bottom edges.
    // The strip must be on and the window already sized by Start.
    const int w = W(), h = H();
    // An arrow button sends its modifier once, if it has one, and then its arrow twice, the repeat
    // count in force when a test does not set buttonRepeatCount.
    auto keys = [](int modifier, int arrow) {
      Outcome o{true, {}, {}, arrow, 1, 0};
      if (modifier) o.sent.push_back({kDown, uintptr_t(modifier), 0});
      o.sent.push_back({kDown, uintptr_t(arrow), 0});
      o.sent.push_back({kDown, uintptr_t(arrow), 0});
      return o;
    };
    // These buttons only queue a command; no key is sent or held.
    auto posts = [](int c) { return Outcome{true, {}, {c}, 0, 0, 0}; };
    auto preset = [](int k) { return Outcome{true, {}, {}, 0, 0, k}; };
    // Left and top belong to the button, right and bottom do not. At 800x600 "2x" takes x 567 to
    // 581 and y 542 to 551. "side" ends higher than "top" and "below", which leaves room for "R"
    // and "2x" beneath it.
    const struct {
      const char* name;
      int left, top, right, bottom;
      Outcome expected;
    } buttons[] = {
        {"move left", -169, -61, -161, -51, keys(vk::kControl, vk::kLeft)},
        {"move right", -126, -61, -118, -51, keys(vk::kControl, vk::kRight)},
        {"move up", -148, -82, -138, -74, keys(vk::kControl, vk::kUp)},
        {"move down", -148, -39, -138, -31, keys(vk::kControl, vk::kDown)},
        {"nearer", -157, -49, -149, -43, keys(vk::kShift, vk::kDown)},
        {"farther", -138, -70, -130, -64, keys(vk::kShift, vk::kUp)},
        {"turn left", -110, -61, -100, -53, keys(0, vk::kLeft)},
        {"turn right", -55, -61, -45, -53, keys(0, vk::kRight)},
        {"shift left", -81, -52, -73, -42, keys(vk::kShift, vk::kLeft)},
        {"shift right", -82, -71, -74, -61, keys(vk::kShift, vk::kRight)},
        {"up", -92, -60, -82, -52, keys(0, vk::kUp)},
        {"down", -73, -60, -63, -52, keys(0, vk::kDown)},
        {"top", -296, -78, -265, -49, preset(1)},
        {"side", -254, -78, -221, -62, preset(2)},
        {"below", -210, -78, -179, -49, preset(3)},
        {"R", -256, -58, -244, -48, preset(4)},
        {"2x", -233, -58, -218, -48, posts(command::kSideBySide)},
        {"P1", -266, -43, -253, -32, posts(command::kPlane1)},
        {"P2", -224, -43, -210, -32, posts(command::kPlane2)},
        {"rotate", -246, -43, -230, -29, posts(command::kRotate)},
        {"PB", -295, -43, -278, -32, posts(command::kPaintBooth)},
        {"DW", -197, -43, -177, -32, posts(command::kDesignWorkshop)},
    };
    // Gives a bool instead of checking by itself, so that the same comparison can be expected to
    // hold inside the rectangle and to fail outside it.
    auto same = [](const Outcome& a, const Outcome& b) {
      return a.handled == b.handled && a.sent == b.sent && a.posted == b.posted &&
             a.heldKey == b.heldKey && a.keyHeld == b.keyHeld && a.preset == b.preset;
    };
    for (const auto& b : buttons) {
      SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      const int l = w + b.left, t = h + b.top, r = w + b.right, bt = h + b.bottom;
      EXPECT_TRUE(same(Press(l, t), b.expected)) << "top left";
      EXPECT_TRUE(same(Press(r - 1, bt - 1), b.expected)) << "bottom right";
      // Past an edge the press need only differ from this button's outcome; it is not required
      // that nothing takes it.
      EXPECT_FALSE(same(Press(r, t), b.expected)) << "right edge";
      EXPECT_FALSE(same(Press(l, bt), b.expected)) << "bottom edge";
    }
  }
};

TEST_F(ViewButtons, EveryButtonDoesItsOwnThingInsideItsRectangleOnly) {
  Start(800, 600);
  app->modes.viewButtonsOn = 1;
  CheckEveryButton();
}

TEST_F(ViewButtons, TheButtonsFollowTheWindowsBottomRightCorner) {
  // "2x" now starts at (917, 680) instead of (567, 542), so positions fixed for one window size
  // would fail here.
  Start(1150, 738);
  app->modes.viewButtonsOn = 1;
  CheckEveryButton();
}

TEST_F(ViewButtons, AnArrowButtonSendsItsModifierOnceAndItsArrowOncePerRepeat) {
  Start();
  app->modes.viewButtonsOn = 1;
  // Three differs from the two that CheckEveryButton expects, which shows that the number of
  // arrows comes from this field.
  app->view.buttonRepeatCount = 3;
  const Outcome o = Press(W() - 82, H() - 71);  // SHIFT + RIGHT
  EXPECT_TRUE(o.handled);
  const std::vector<SeenMessage> expected = {{kDown, vk::kShift, 0},
                                             {kDown, vk::kRight, 0},
                                             {kDown, vk::kRight, 0},
                                             {kDown, vk::kRight, 0}};
  EXPECT_EQ(o.sent, expected);
  // The arrow is remembered, not the modifier; the release sends key-ups for both modifiers
  // anyway.
  EXPECT_EQ(o.heldKey, vk::kRight);
  EXPECT_EQ(o.keyHeld, 1);
  EXPECT_TRUE(o.posted.empty());  // sent at once, nothing queued
}

// The press's keys go through the message layer's key path as they are sent; the release is
// a left button up, which sends the key-ups for the arrow, CTRL and SHIFT.
class HeldViewButton : public ViewButtons {
 protected:
  // The key-downs have already gone through HandleMessage inside Press. The loop only checks that
  // no other kind of message was among them.
  void PressAndDeliver(int x, int y) {
    for (const SeenMessage& m : Press(x, y).sent) ASSERT_EQ(m.message, kDown);
  }
  void Release() {
    // A press must be holding a key here. A failed ASSERT leaves this helper only, and the calling
    // test runs on.
    ASSERT_EQ(app->view.keyHeld, 1);
    app->HandleMessage(app->window, platform::msg::kLButtonUp, 0, 0);
    EXPECT_EQ(app->view.keyHeld, 0);
  }
};

TEST_F(HeldViewButton, EveryPressGivesTheSameTwoStepMotionAndTheReleaseStopsIt) {
  Start();
  app->modes.viewButtonsOn = 1;
  for (int press = 0; press < 2; ++press) {
    PressAndDeliver(W() - 153, H() - 47);  // nearer: SHIFT + DOWN
    // Two repeats of 0.02 each. The second press gives -0.04 again only because the release set
    // the rate back to zero; otherwise it would reach -0.08.
    EXPECT_DOUBLE_EQ(app->view.keyRates.moveRateZ, -0.04) << press;
    EXPECT_EQ(app->view.shiftDown, 1);
    Release();
    EXPECT_EQ(app->view.keyRates.moveRateZ, 0) << press;
    EXPECT_EQ(app->view.shiftDown, 0);
    EXPECT_TRUE(app->view.stepRotation.IsIdentity());
  }
  // A CTRL held on the keyboard ends with the release too.
  app->HandleViewKeyDown(vk::kControl);
  PressAndDeliver(W() - 105, H() - 57);  // turn left: plain LEFT, but CTRL is down
  // With CTRL down the two LEFTs move the plane sideways instead of rolling it, though the button
  // itself sent no modifier.
  EXPECT_DOUBLE_EQ(app->view.keyRates.moveRateX, -0.04);
  Release();
  EXPECT_EQ(app->view.controlDown, 0);
  EXPECT_EQ(app->view.keyRates.moveRateX, 0);
}

TEST_F(HeldViewButton, TurningLeftAgainstAKeyboardTurnFirstStopsIt) {
  Start();
  app->modes.viewButtonsOn = 1;
  app->view.keyRates.rollRate = 0.04;  // turning right by keyboard
  // The first of the two LEFTs takes the rate from 0.04 to 0 and the second from 0 to -0.02.
  PressAndDeliver(W() - 105, H() - 57);
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, -0.02);  // stopped, then one step
  // The step is a tenth of the rate with the roll's sign reversed: -0.02 becomes 0.002 rad. It is
  // in place as soon as the press returns.
  ExpectMatrixNear(app->view.stepRotation, D3DXMatrixRotationYawPitchRoll(0, 0, 0.002f));
}

TEST_F(ViewButtons, PressesOffTheButtonsOrWithTheStripHiddenAreNotTaken) {
  Start();
  app->modes.viewButtonsOn = 1;
  // At 800x600 the first point is (500, 514), the very corner where the strip is drawn, so lying
  // on the strip's picture is not enough to be taken.
  const struct {
    int x, y;
  } misses[] = {
      {W() - 300, H() - 86},   // the view group's corner, on no button
      {W() - 140, H() - 57},   // the position pad's centre
      {W() - 78, H() - 57},    // between the rotation pad's arrows
      {W() - 40, H() - 60},    // right of the strip
      {W() - 200, H() - 100},  // above it
      {10, 10},
  };
  for (const auto& m : misses) {
    const Outcome o = Press(m.x, m.y);
    EXPECT_FALSE(o.handled) << m.x << "," << m.y;
    EXPECT_TRUE(o.sent.empty() && o.posted.empty() && !o.keyHeld) << m.x << "," << m.y;
  }
  app->modes.viewButtonsOn = 0;
  // The corner pixel of "2x", which does post its command while the strip is on.
  const Outcome o = Press(W() - 233, H() - 58);  // 2x
  EXPECT_FALSE(o.handled);
  EXPECT_TRUE(o.posted.empty());
}

TEST_F(ViewButtons, SideBySidePostsItsCommandAndPlacesThePlanesAtOnce) {
  Start();
  app->modes.viewButtonsOn = 1;
  app->mouse.mouseX = W() - 233;
  app->mouse.mouseY = H() - 58;
  // Both the matrix and the remembered position are moved away from the start. A remembered z of 3
  // is under the distance that a preset would keep, so the plane returns to z 1.
  app->view.fuselageWorld = gfx::D3DXMatrixTranslation(0.5f, 0.5f, 3);
  app->view.lastModelPosition = {0.5f, 0.5f, 3};
  EXPECT_TRUE(app->HandleViewButtonClick());
  // The queue has not been read yet, so this placement was made by the press itself and not by the
  // posted command.
  ExpectVecNear(app->modelPosition(), {0, 0.2f, 1});
  EXPECT_EQ(PostedCommands(), (std::vector<int>{command::kSideBySide}));
}

TEST_F(ViewButtons, TheBoothsHelpAndNextStepDoNothingOnShortWindowsButAreTaken) {
  // 600 is the last height at which the two buttons do nothing.
  CheckBoothButtons(600);
}

TEST_F(ViewButtons, TheBoothsHelpAndNextStepActOnWindowsTallerThan600) {
  CheckBoothButtons(601);
}

TEST_F(ViewButtons, TheStripTheUnderbarAndTheTitleBarAreDrawnAtTheirPlaces) {
  Start(800, 600);
  // The current plane decides where the underbar goes: x 532 for plane 1 and 574 for plane 2, each
  // two pixels left of that plane's button.
  app->modes.currentPlane = 1;
  ASSERT_EQ(device()->BeginScene(), status::kOk);
  ASSERT_EQ(app->DrawViewButtons(), status::kOk);
  // The strip's corner is (W - 300, H - 86).
  EXPECT_EQ(DrawsOf(app->UiTexture(164)), (std::vector<gfx::Vec2>{{500, 514}}));
  EXPECT_EQ(DrawsOf(app->UiTexture(179)), (std::vector<gfx::Vec2>{{532, 546}}));
  // 800 / 256 + 1 = 4.1: five tiles.
  const std::vector<gfx::Vec2> tiles = {{0, 0}, {256, 0}, {512, 0}, {768, 0}, {1024, 0}};
  EXPECT_EQ(DrawsOf(app->SpriteTexture(221)), tiles);
  // The caption starts 128 pixels left of the middle: 800 / 2 - 128 = 272.
  EXPECT_EQ(DrawsOf(app->SpriteTexture(245)), (std::vector<gfx::Vec2>{{272, 0}}));

  // Without this the draws of the first call would be counted again below.
  log->Clear();
  app->modes.currentPlane = 2;
  app->modes.paintBoothOn = 1;  // the booth has its own title
  ASSERT_EQ(app->DrawViewButtons(), status::kOk);
  EXPECT_EQ(DrawsOf(app->UiTexture(179)), (std::vector<gfx::Vec2>{{574, 546}}));
  EXPECT_TRUE(DrawsOf(app->SpriteTexture(221)).empty());
  EXPECT_TRUE(DrawsOf(app->SpriteTexture(245)).empty());
  EXPECT_TRUE(ws.boxes().empty());
}

TEST_F(ViewButtons, TheCaptionIsCentredOnTheExactHalfAndTilesCoverOddWidths) {
  Start(769, 600);
  ASSERT_EQ(device()->BeginScene(), status::kOk);
  ASSERT_EQ(app->DrawViewButtons(), status::kOk);
  // 769 / 2 is 384.5, less 128 is 256.5; halving in integers would give 256.
  EXPECT_EQ(DrawsOf(app->SpriteTexture(245)), (std::vector<gfx::Vec2>{{256.5f, 0}}));
  // In integers the bound would be 3 + 1 = 4, and only four tiles would be drawn.
  EXPECT_EQ(DrawsOf(app->SpriteTexture(221)).size(), 5u);  // i < 769 / 256.0 + 1 = 4.004
  EXPECT_EQ(DrawsOf(app->UiTexture(164)), (std::vector<gfx::Vec2>{{469, 514}}));
}

TEST_F(ViewButtons, AFailedStripDrawIsReportedAndEndsTheFrame) {
  Start();
  // The strip's texture is looked up by its id and dropped, which leaves the strip's draw nothing
  // to work with.
  for (size_t i = 0; i < kUiTextureIds.size(); ++i)
    if (kUiTextureIds[i] == 164) app->art.uiTexture[i].reset();
  const size_t boxes = ws.boxes().size();
  ASSERT_EQ(device()->BeginScene(), status::kOk);
  EXPECT_TRUE(Failed(app->DrawViewButtons()));
  ASSERT_EQ(ws.boxes().size(), boxes + 1);
  EXPECT_EQ(ws.boxes().back().text, "   View Buttons_Sprite->Draw Failed   ");
  EXPECT_EQ(ws.boxes().back().caption, platform::kDefaultMessageBoxCaption);
  EXPECT_EQ(ws.boxes().back().owner, platform::WindowHandle::None);
  EXPECT_EQ(ws.boxes().back().flags, platform::mb::kOk);
  // The underbar comes after the strip, so its absence shows that drawing stopped at the failure.
  EXPECT_TRUE(DrawsOf(app->UiTexture(179)).empty());
}

}  // namespace
