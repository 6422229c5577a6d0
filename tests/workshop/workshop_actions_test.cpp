// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the Design Workshop screen: which area takes them, where its edges are, and the
// changes and commands each one makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/ids.h"
#include "shell/graphics/matrix.h"
#include "tests/workshop/workshop_fixture.h"

namespace {

// A suite of its own for the plain tests; the parameterised one below needs another class, since
// it also derives from WithParamInterface.
class WorkshopActions : public WorkshopFixture {};

// One clickable area with its rectangle, the state in which it is live, and a check of its effect.
// The effect is judged and not the return value of the press, because a neighbouring area could
// have taken it.
struct AreaCase {
  std::string name;
  // The rectangle at v = W / 2 and o, written out from the screen's layout.
  int left, top, right, bottom;
  // Runs after the reset and before the press, to show the area or make it live.
  std::function<void(CDesignApp&)> setUp;
  // True when the press made the area's own change.
  std::function<bool(CDesignApp&, const std::vector<int>& commands, int dialogsShown)> took;
};

// The command a press sent or posted first; what that command goes on to do is its own.
int First(const std::vector<int>& commands) {
  // 0 stands for "no command"; none of the areas expects it.
  return commands.empty() ? 0 : commands.front();
}

// v is the middle column. o is the amount by which the layout closes up on low screens, applied
// once, twice or not at all depending on the area.
std::vector<AreaCase> Areas(int v, int o) {
  std::vector<AreaCase> cases;
  const char* groups[3] = {"fuselage", "wing", "stab"};
  // The second group moves up by o and the third by 2 * o: with o = 25 the tops are 120, 273 and
  // 426.
  const int groupTop[3] = {120, 298 - o, 476 - 2 * o};
  // The labels differ in length, so each group has its own right edge, counted from v.
  const int choiceRight[3] = {-250, -225, -245};
  for (int g = 0; g < 3; ++g)
    for (int c = 0; c < 3; ++c) {
      // Choices are 28 apart but only 15 high, so 13 rows of pixels between two of them take no
      // press. The second stab choice lies at 476 + 28 = 504 when o is 0.
      const int top = groupTop[g] + 28 * c;
      // g and c are captured by value, because the check runs long after these loops have ended.
      cases.push_back({std::string(groups[g]) + " choice " + std::to_string(c), v - 340, top,
                       v + choiceRight[c], top + 15, [](CDesignApp&) {},
                       [g, c](CDesignApp& a, auto&&, auto&&) {
                         // Ordered as on the screen: groups down the first index; replace, size
                         // and position along the second.
                         const int32_t* flags[3][3] = {
                             {&a.workshop.replaceFuselageOn(), &a.workshop.sizeFuselageOn(),
                              &a.workshop.positionFuselageOn()},
                             {&a.workshop.replaceWingOn(), &a.workshop.sizeWingOn(),
                              &a.workshop.positionWingOn()},
                             {&a.workshop.replaceStabOn(), &a.workshop.sizeStabOn(),
                              &a.workshop.positionStabOn()}};
                         return *flags[g][c] == 1;
                       }});
    }
  // The rows are 122, 122, 121 and 121 high with 2 pixels between them, so their edges are listed
  // instead of computed.
  const int rowTop[4] = {70, 194, 318, 441}, rowBottom[4] = {192, 316, 439, 562};
  for (int r = 0; r < 4; ++r)
    cases.push_back({"wing list row " + std::to_string(r + 1), v - 118, rowTop[r] - o, v + 118,
                     rowBottom[r] - o, [](CDesignApp& a) { a.workshop.replaceWingOn() = 1; },
                     [r](CDesignApp& a, const std::vector<int>& cmds, auto&&) {
                       // The command numbers are not consecutive, so they cannot be worked out
                       // from the row.
                       const int wing[4] = {40059, 40060, 40072, 40073};
                       return a.workshop.partReplaced == 1 && First(cmds) == wing[r];
                     }});
  // Three up and down pairs, each arrow 11 high. Even indexes raise a value and odd ones lower it.
  const int arrowTop[6] = {126, 141, 171, 186, 215, 230};
  for (int i = 0; i < 6; ++i)
    cases.push_back({"size arrow " + std::to_string(i), v + 63, arrowTop[i] - o, v + 76,
                     arrowTop[i] - o + 11, [](CDesignApp& a) { a.workshop.sizeStabOn() = 1; },
                     [i](CDesignApp& a, auto&&, auto&&) {
                       // The stab's sizes are entries 6 to 8, stored as width, height, length. The
                       // screen shows length before height, so the pairs read 6, 8, 7.
                       const int entry[6] = {6, 6, 8, 8, 7, 7};
                       // The reset leaves 0 here, so one press must give exactly one step of 0.05
                       // in either direction.
                       return a.design.partSizeChange[entry[i]] == (i % 2 ? -0.05f : 0.05f);
                     }});
  for (int i = 0; i < 8; ++i)
    cases.push_back({"base model " + std::to_string(i + 1), v + 210, 124 + 28 * i, v + 310,
                     139 + 28 * i, [](CDesignApp& a) { a.workshop.sizeWingOn() = 1; },
                     [i](CDesignApp& a, const std::vector<int>& cmds, auto&&) {
                       // Listed by position on the screen. A pick also has to drop the active
                       // choice and move the marker to the picked row, so all three effects are
                       // checked.
                       const int models[8] = {40064, 40017, 40068, 40069,
                                              40088, 40089, 40090, 40091};
                       return First(cmds) == models[i] && a.workshop.sizeWingOn() == 0 &&
                              a.workshop.baseMarkerY == 124 + 28 * i;
                     }});
  // Page 2 of the stab list is index 2. The page starts at 1, so one press turns it to 2.
  cases.push_back({"page arrows", v + 145, 480 - 2 * o, v + 177, 557 - 2 * o,
                   [](CDesignApp& a) { a.workshop.replaceStabOn() = 1; },
                   [](CDesignApp& a, auto&&, auto&&) { return a.workshop.partListPage[2] == 2; }});
  // Like the base models, Open and Save, Help does not move with o.
  cases.push_back({"help", v + 250, 460, v + 306, 480, [](CDesignApp&) {},
                   [](CDesignApp&, auto&&, int dialogsShown) { return dialogsShown == 1; }});
  // The first command must be 40063; 40011 may come at any later place, since other commands can
  // be recorded between them.
  cases.push_back({"next step", v + 230, 532 - o, v + 358, 564 - o, [](CDesignApp&) {},
                   [](CDesignApp&, const std::vector<int>& cmds, auto&&) {
                     return First(cmds) == 40063 &&
                            std::find(cmds.begin(), cmds.end(), 40011) != cmds.end();
                   }});
  cases.push_back(
      {"open", v + 220, 396, v + 261, 415, [](CDesignApp&) {},
       [](CDesignApp&, const std::vector<int>& cmds, auto&&) { return First(cmds) == 40066; }});
  cases.push_back(
      {"save", v + 288, 396, v + 329, 415, [](CDesignApp&) {},
       [](CDesignApp&, const std::vector<int>& cmds, auto&&) { return First(cmds) == 40067; }});
  return cases;
}

class WorkshopAreas : public WorkshopFixture, public ::testing::WithParamInterface<int> {};

// Each area takes a press on its top-left and on its last pixel, and none on its right or
// bottom edge.
TEST_P(WorkshopAreas, EachAreaTakesPressesInsideItsEdgesOnly) {
  const int height = GetParam();
  // The odd width makes the halving visible: 1151 / 2 is 575, and an area placed from 575.5
  // rounded up would miss its edge by one pixel.
  Start(1151, height);  // v = 575
  const int v = 575, o = height < 650 ? 25 : 0;
  // An untouched app to copy the starting state from before every probe.
  const CDesignApp fresh;
  for (const AreaCase& c : Areas(v, o)) {
    // Each outside probe crosses one edge only and stays on the last inside pixel of the other
    // axis, so a failure names the edge that is wrong.
    const struct {
      int x, y;
      bool inside;
    } probes[] = {{c.left, c.top, true},
                  {c.right - 1, c.bottom - 1, true},
                  {c.right, c.bottom - 1, false},
                  {c.right - 1, c.bottom, false}};
    for (const auto& p : probes) {
      // A press leaves choices, pages and sizes behind; without the reset, the effect of one probe
      // would count for the next.
      ResetWorkshop(fresh);
      c.setUp(*app);
      // The list of shown dialogs grows through the whole test, so only the difference belongs to
      // this press.
      const size_t dialogs = ws.dialogs().size();
      Press(p.x, p.y);
      const bool took = c.took(*app, Commands(), int(ws.dialogs().size() - dialogs));
      EXPECT_EQ(took, p.inside) << c.name << " at (" << p.x << ", " << p.y << "), H = " << height;
    }
  }
}

// The two heights stand on either side of the limit: 650 uses the full layout, 649 the one closed
// up by 25.
INSTANTIATE_TEST_SUITE_P(Heights, WorkshopAreas, ::testing::Values(650, 649));

TEST_F(WorkshopActions, PressesOutsideEveryAreaStartADrag) {
  Start();
  EXPECT_FALSE(Press(5, 5));
  // 306 is Help's right edge and 480 its bottom edge. Both are exclusive, so these presses just
  // miss it.
  EXPECT_FALSE(Press(575 + 306, 470));  // right of Help
  EXPECT_FALSE(Press(575 + 250, 480));  // below Help
  EXPECT_TRUE(Press(575 + 250, 460));
  // With the workshop switched off, the very point that has just opened Help takes no press, so
  // the dialog count stays at 1.
  app->modes.designShopOn = 0;
  EXPECT_FALSE(Press(575 + 250, 460));
  EXPECT_EQ(ws.dialogs().size(), 1u);
}

// Through the message layer: a press that no area takes turns the preview, also where the view
// strip's PB button lies on the other screens; a press on an area starts no turn.
TEST_F(WorkshopActions, APressNoAreaTakesTurnsThePreview) {
  Start();
  // Switches the view strip on, so that the press below falls on a spot where a strip button could
  // otherwise take it.
  app->modes.viewButtonsOn = 1;
  ws.PostMouse(app->window, platform::msg::kLButtonDown, 575 + 250, 460);  // Help
  Pump();
  EXPECT_EQ(ws.dialogs().size(), 1u);
  // Help took this press, so the message layer must not start a drag as well.
  EXPECT_EQ(app->view.dragging, 0);
  ws.PostMouse(app->window, platform::msg::kLButtonDown, 1150 - 290, 738 - 40);
  Pump();
  EXPECT_EQ(app->view.dragging, 1);
  // The press on the strip's spot must not run the strip's command either.
  EXPECT_EQ(Commands(), std::vector<int>{});
}

TEST_F(WorkshopActions, AChoiceClearsEveryOtherChoiceAndThePickedPart) {
  Start();
  // One flag from each of three places: another group's replace, the picked part and another
  // group's position.
  app->workshop.replaceFuselageOn() = app->workshop.partReplaced = app->workshop.positionWingOn() =
      1;
  EXPECT_TRUE(Press(575 - 340, 504));  // stab Change size
  EXPECT_EQ(app->workshop.sizeStabOn(), 1);
  // The flags are 0 or 1, so a sum of 0 means that every one of them was cleared.
  EXPECT_EQ(app->workshop.replaceFuselageOn() + app->workshop.partReplaced +
                app->workshop.positionWingOn(),
            0);
}

// Rows post for models 5..8 on page 2 and only while the list is shown.
TEST_F(WorkshopActions, ListRowsFollowThePageAndHideAfterAPick) {
  Start();
  app->workshop.replaceStabOn() = 1;
  app->workshop.partListPage[2] = 2;
  // Page 2 starts at model 5, so row 2 is model 6, whose command is 40085.
  EXPECT_TRUE(Press(575, 200));  // row 2
  EXPECT_EQ(Commands(), std::vector<int>{40085});
  EXPECT_EQ(app->workshop.partReplaced, 1);
  // Emptied so that the check after the second press sees only what that press caused.
  recorder->commands.clear();
  // The same point again: partReplaced is now 1, which hides the list, so its rows no longer take
  // presses.
  EXPECT_FALSE(Press(575, 200));  // the note and the preview take no press
  EXPECT_EQ(Commands(), std::vector<int>{});
}

TEST_F(WorkshopActions, PageArrowsToggleOnlyTheShownList) {
  Start();
  // With no replace choice active the arrows still take the press, but no page turns.
  EXPECT_TRUE(Press(575 + 150, 500));
  EXPECT_EQ(app->workshop.partListPage, (std::array<int32_t, 3>{1, 1, 1}));
  app->workshop.replaceWingOn() = 1;
  Press(575 + 150, 500);
  EXPECT_EQ(app->workshop.partListPage, (std::array<int32_t, 3>{1, 2, 1}));
  // There are two pages, so a second press returns from 2 to 1.
  Press(575 + 150, 500);
  EXPECT_EQ(app->workshop.partListPage, (std::array<int32_t, 3>{1, 1, 1}));
}

TEST_F(WorkshopActions, NextStepLeavesForThePaintBooth) {
  Start();
  // Set beforehand so that its clearing shows: the command sent at once leaves 0, and the posted
  // one brings it back to 1.
  app->modes.paintBoothOn = 1;
  EXPECT_TRUE(Press(575 + 230, 532));
  // Reads the recorder directly, before posted messages are delivered; Commands() further down
  // delivers them. Calling it here would blur the difference between sent and posted.
  EXPECT_EQ(recorder->commands, std::vector<int>{40063});  // sent at once
  EXPECT_EQ(app->modes.paintBoothOn, 0);
  EXPECT_EQ(Commands(), (std::vector<int>{40063, 40011}));  // 40011 was posted
  EXPECT_EQ(app->modes.designShopOn, 0);
  EXPECT_EQ(app->modes.paintBoothOn, 1);
}

TEST_F(WorkshopActions, HelpShowsItsDialogWithoutPausing) {
  Start();
  EXPECT_TRUE(Press(575 + 260, 465));
  ASSERT_EQ(ws.dialogs().size(), 1u);
  EXPECT_EQ(ws.dialogs()[0].templateId, 147);
  EXPECT_EQ(ws.dialogs()[0].owner, app->window);
  // Still 1 after the dialog, so the frames were not halted for it.
  EXPECT_EQ(app->frameReady, 1);
}

// Width up from 0: twenty presses are 1.0000001 (shown 20), fifty 2.4999988, and the
// fifty-first changes nothing; height down stops after nineteen at -0.9500002.
TEST_F(WorkshopActions, SizeStepsStopAtTheirLimits) {
  Start();
  app->workshop.sizeWingOn() = 1;
  for (int i = 0; i < 20; ++i) Press(575 + 70, 130);
  // Compared exactly: the value is a running float sum of 0.05, so another step or another way of
  // summing would end on different digits.
  EXPECT_EQ(app->design.partSizeChange[3], 1.0000001f);
  // The scale is 1 plus the change. Above 2, neighbouring floats lie about 0.00000024 apart, so
  // the literal 2.0000001f is the same number as 2.0f.
  EXPECT_EQ(app->view.wingScale, gfx::D3DXMatrixScaling(2.0000001f, 1, 1));
  for (int i = 20; i < 50; ++i) Press(575 + 70, 130);
  EXPECT_EQ(app->design.partSizeChange[3], 2.4999988f);
  // At the limit the arrow still takes the press, so no drag starts, but the value stays.
  EXPECT_TRUE(Press(575 + 70, 130));
  EXPECT_EQ(app->design.partSizeChange[3], 2.4999988f);

  for (int i = 0; i < 19; ++i) {
    Press(575 + 70, 235);
    EXPECT_EQ(app->workshop.heightChanged, 0) << "the size update consumes it";
  }
  // The lower limit keeps the scale positive: 1 - 0.95 leaves a twentieth of the height, and a
  // twentieth step would flatten the part to nothing.
  EXPECT_EQ(app->design.partSizeChange[4], -0.950000167f);
  EXPECT_NEAR(app->view.wingScale.m[1][1], 0.05f, 1e-6f);
  EXPECT_TRUE(Press(575 + 70, 235));
  EXPECT_EQ(app->design.partSizeChange[4], -0.950000167f);
  // Nothing else moved.
  for (int i : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(app->design.partSizeChange[i], 0.0f) << i;
}

// Fifty steps either way, Forward lowering z; row 3 has no position arrow.
TEST_F(WorkshopActions, PositionArrowsStopFiftyStepsEitherWay) {
  Start();
  app->workshop.positionFuselageOn() = 1;
  Press(575 + 70, 130);  // Forward
  EXPECT_EQ(app->design.partPositionChange[0], -0.05f);
  // Sixty presses follow the first one, well past the fifty that have an effect, so the value has
  // to rest at its limit.
  for (int i = 0; i < 60; ++i) Press(575 + 70, 130);
  EXPECT_EQ(app->design.partPositionChange[0], -2.4999988f);
  for (int i = 0; i < 60; ++i) Press(575 + 70, 175);  // Higher
  EXPECT_EQ(app->design.partPositionChange[1], 2.4999988f);
  EXPECT_EQ(app->workshop.moveAlongLength, 1) << "the position update sets it back";
  // The arrows of the third row belong to sizes only. With a position choice they take the press
  // and move nothing, as the totals below confirm.
  EXPECT_TRUE(Press(575 + 70, 220));
  EXPECT_TRUE(Press(575 + 70, 235));

  app->workshop.positionFuselageOn() = 0;
  app->workshop.positionWingOn() = 1;
  for (int i = 0; i < 60; ++i) Press(575 + 70, 145);  // Back
  for (int i = 0; i < 60; ++i) Press(575 + 70, 190);  // Lower
  // Two entries per group, along the length and then up. The first two still hold the fuselage's
  // limits from before, so moving the wing left them alone.
  EXPECT_EQ(app->design.partPositionChange,
            (std::array<float, 6>{-2.4999988f, 2.4999988f, 2.4999988f, -2.4999988f, 0, 0}));
  EXPECT_EQ(app->design.partSizeChange, (std::array<float, 9>{}));
}

// A press that changes a value turns the plane to the view that shows the change: width,
// length and forward/back from the top, height and higher/lower from the side. A press at a
// limit leaves the view alone; outside the workshop a size update resets the view.
TEST_F(WorkshopActions, EffectivePressesTurnThePlaneToShowTheChange) {
  Start();
  using Turn = std::array<float, 9>;
  // Plane 2's world matrix is rebuilt from the preset's turn alone.
  auto turn = [&] {
    // Takes the upper 3 by 3 part of the matrix, which holds the turn, and leaves out the
    // position.
    Turn t;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t[3 * r + c] = app->view.plane2World.m[r][c];
    return t;
  };
  // The expected turns are read from the app itself, so the test follows the presets if their
  // angles change.
  auto presetTurn = [&](int preset) {
    app->SetViewPreset(preset);
    return turn();
  };
  const Turn top = presetTurn(1), side = presetTurn(2), bottom = presetTurn(3),
             reset = presetTurn(4);
  auto expectTurn = [](const Turn& got, const Turn& want, const std::string& name) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << name << " [" << i << "]";
  };

  const struct {
    const char* name;
    // A member function that returns a reference to the choice's flag, so the loop can set
    // whichever choice a row needs.
    int32_t& (workshop::WorkshopState::*choice)();
    int y;
    // Refers to one of the turns captured above, which outlive this table.
    const Turn& view;
  } presses[] = {
      {"width up", &workshop::WorkshopState::sizeWingOn, 130, top},
      {"width down", &workshop::WorkshopState::sizeWingOn, 145, top},
      {"length up", &workshop::WorkshopState::sizeFuselageOn, 175, top},
      {"height up", &workshop::WorkshopState::sizeStabOn, 220, side},
      {"height down", &workshop::WorkshopState::sizeStabOn, 235, side},
      {"forward", &workshop::WorkshopState::positionWingOn, 130, top},
      {"back", &workshop::WorkshopState::positionWingOn, 145, top},
      {"higher", &workshop::WorkshopState::positionFuselageOn, 175, side},
      {"lower", &workshop::WorkshopState::positionStabOn, 190, side},
  };
  const CDesignApp fresh;
  for (const auto& p : presses) {
    ResetWorkshop(fresh);
    (app->workshop.*p.choice)() = 1;
    // Starts from the bottom view, which no row expects, so a press that fails to turn the plane
    // shows up.
    app->SetViewPreset(3);
    EXPECT_TRUE(Press(575 + 70, p.y));
    expectTurn(turn(), p.view, p.name);
  }

  ResetWorkshop(fresh);
  app->workshop.sizeWingOn() = 1;
  // Puts the width at its upper limit directly instead of pressing fifty times. The press is then
  // taken but changes nothing, so the bottom view has to remain.
  app->design.partSizeChange[3] = 2.4999988f;
  app->SetViewPreset(3);
  EXPECT_TRUE(Press(575 + 70, 130));
  expectTurn(turn(), bottom, "width up at its limit");

  // The same height update that gives the side view in the workshop must give preset 4 once the
  // workshop is off.
  app->modes.designShopOn = 0;
  app->workshop.heightChanged = 1;
  app->ApplyPartSizes();
  expectTurn(turn(), reset, "size update outside the workshop");
}

TEST_F(WorkshopActions, ArrowsWithoutASizeOrPositionChoiceChangeNothing) {
  Start();
  // Replace is a choice without arrows of its own: the press is taken, and both tables stay at 0.
  app->workshop.replaceFuselageOn() = app->workshop.partReplaced = 1;
  EXPECT_TRUE(Press(575 + 70, 130));
  EXPECT_EQ(app->design.partSizeChange, (std::array<float, 9>{}));
  EXPECT_EQ(app->design.partPositionChange, (std::array<float, 6>{}));
}

TEST_F(WorkshopActions, ApplyPartSizesBuildsEachGroupsScale) {
  Start();
  // Three entries per group: width, height and length, for fuselage, wing and stab in turn. The
  // wing's -0.5, 0 and 1.5 become the scales 0.5, 1 and 2.5.
  app->design.partSizeChange = {0.1f, 0.2f, 0.3f, -0.5f, 0, 1.5f, 0, 0, -0.95f};
  app->workshop.heightChanged = 1;
  app->ApplyPartSizes();
  // Written as sums so that they round as the app's own additions do; a literal 1.1f need not be
  // the same float.
  EXPECT_EQ(app->view.fuselageScale, gfx::D3DXMatrixScaling(1.0f + 0.1f, 1.0f + 0.2f, 1.0f + 0.3f));
  EXPECT_EQ(app->view.wingScale, gfx::D3DXMatrixScaling(0.5f, 1, 2.5f));
  EXPECT_EQ(app->view.stabScale, gfx::D3DXMatrixScaling(1, 1, 1.0f - 0.95f));
  // The update uses up the flag, so a later size change is not taken for a change of height.
  EXPECT_EQ(app->workshop.heightChanged, 0);
}

}  // namespace
