// SPDX-License-Identifier: GPL-3.0-or-later
// Real flight on the running program: the command and its menu mark, the planes on the runway,
// the flight in fixed motion steps, ESC back to the start, and the constant-speed simulator
// untouched when the option is off.
#include <gtest/gtest.h>

#include "common/ids.h"
#include "tests/view/view_app_fixture.h"
#include "view/view_layout.h"

namespace {

namespace vk = platform::vk;

class RealFlightProgram : public ViewApp {
 protected:
  void EnterSimulator() {
    Command(command::kFlightSimulator);
    ASSERT_EQ(app->flightSimOn, 1);
  }
  bool MenuChecked() const {
    return ws.IsMenuItemChecked(ws.GetMenu(app->window), command::kRealFlight).value_or(false);
  }
};

TEST_F(RealFlightProgram, TheCommandTogglesTheOptionAndItsMark) {
  Start();
  EXPECT_EQ(app->view.realFlightOn, 0);
  Command(command::kRealFlight);
  EXPECT_EQ(app->view.realFlightOn, 1);
  EXPECT_TRUE(MenuChecked());
  Command(command::kRealFlight);
  EXPECT_EQ(app->view.realFlightOn, 0);
  EXPECT_FALSE(MenuChecked());
}

TEST_F(RealFlightProgram, TheControlPanelsBoxSwitchesItWhileThePanelStaysOpen) {
  Start();
  app->modes.controlPanelOn = 1;
  const view::Point o = view::PanelOrigin(800, 600);
  const view::PanelItem* box = view::FindPanelItem(view::PanelAction::RealFlight);
  ASSERT_TRUE(box);
  app->mouse.mouseX = o.x + box->area.left + 3;
  app->mouse.mouseY = o.y + box->area.top + 3;
  EXPECT_TRUE(app->HandleControlPanelClick());
  EXPECT_EQ(app->view.realFlightOn, 1);
  EXPECT_TRUE(MenuChecked());
  EXPECT_EQ(app->modes.controlPanelOn, 1);
  EXPECT_TRUE(app->HandleControlPanelClick());
  EXPECT_EQ(app->view.realFlightOn, 0);
}

TEST_F(RealFlightProgram, PlanesStandOnTheRunwayThenRollAndClimbUnderFullThrottle) {
  Start();
  Command(command::kRealFlight);
  EnterSimulator();
  ASSERT_EQ(StepFrame(), status::kOk);
  ASSERT_TRUE(app->view.realFlight && app->view.realFlight->models[0]);
  const gfx::Vec3 start = app->modelPosition();
  EXPECT_NEAR(start.x, view::kRunwayStartX, 3);  // on the runway, not at the simulator's start
  // Standing: frames do not move it.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(StepFrame(), status::kOk);
  EXPECT_NEAR(app->modelPosition().x, start.x, 1e-4);

  app->view.speedLevel = 10;  // full throttle
  app->HandleViewKeyDown(vk::kSpace);
  ASSERT_EQ(app->view.flying, 1);
  for (int i = 0; i < 8 * kMotionStepsPerSecond; ++i) ASSERT_EQ(StepFrame(), status::kOk);
  EXPECT_GT(app->modelPosition().x, start.x + 60);
  EXPECT_GT(app->modelPosition().y, 15);
  // The wing and the stab fly with the fuselage.
  EXPECT_NEAR(app->view.wingWorld.m[3][1], app->view.fuselageWorld.m[3][1], 3);

  // ESC puts it back on the runway, stopped.
  app->HandleViewKeyDown(vk::kEscape);
  Pump();
  ASSERT_EQ(app->flightSimOn, 1);
  EXPECT_EQ(app->view.flying, 0);
  ASSERT_EQ(StepFrame(), status::kOk);
  EXPECT_NEAR(app->modelPosition().x, start.x, 1e-3);
  EXPECT_NEAR(app->modelPosition().y, start.y, 1e-3);
}

TEST_F(RealFlightProgram, OffAgainTheSimulatorIsTheConstantSpeedOne) {
  Start();
  Command(command::kRealFlight);
  EnterSimulator();
  ASSERT_EQ(StepFrame(), status::kOk);
  Command(command::kRealFlight);  // off, still in the simulator
  ExpectVecNear(app->modelPosition(), {3, -1.2f, 5.1f});
  app->HandleViewKeyDown(vk::kSpace);
  app->ApplyFlightRates();
  const gfx::Vec3 before = app->plane2Position();
  const gfx::Vec3 axis{app->view.plane2World.m[2][0], app->view.plane2World.m[2][1],
                       app->view.plane2World.m[2][2]};
  ASSERT_EQ(StepFrame(), status::kOk);
  ExpectVecNear(app->plane2Position(), before + axis * float(app->view.flightSpeed), 1e-5f);
}

TEST_F(RealFlightProgram, DataSheetShowsTheDesignsFiguresAndFollowsItsChanges) {
  Start();
  auto sheet = [&] {
    const size_t before = ws.boxes().size();
    Command(command::kDataSheet);
    EXPECT_EQ(ws.boxes().size(), before + 1);
    return ws.boxes().back();
  };
  const auto first = sheet();
  EXPECT_EQ(first.caption, "Design Data Sheet");
  for (const char* line :
       {"Wing area: ", "Wing span: ", "Mass: ", "Wing loading: ", "Centre of gravity: 28 %",
        "Neutral point: ", "Static margin: ", "Stall speed: "})
    EXPECT_NE(first.text.find(line), std::string::npos) << line;
  EXPECT_EQ(first.text.find("unstable"), std::string::npos);
  // The wing moved well forward: the balance falls behind the neutral point.
  app->design.partPositionChange[2] = -0.9f;
  app->design.partPositionChange[4] = -0.9f;
  const auto moved = sheet();
  EXPECT_NE(moved.text, first.text);
  EXPECT_NE(moved.text.find("Warning: unstable"), std::string::npos);
}

}  // namespace
