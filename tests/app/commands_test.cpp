// SPDX-License-Identifier: GPL-3.0-or-later
// The command table with its guards and interlocks, the plane-2 refusals, titles, the model
// change and its question, cursors and the routing of keys and mouse buttons.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/app/running_app_fixture.h"

namespace {

// Drives the running program with menu commands, posted input and direct messages, then reads the
// outcome back from the mode flags, design values, window title, message boxes, dialogs and
// cursor. Tests often write flags straight into the app to reach a starting state, which skips the
// command handlers and their side effects. Command acts at once, while posted mouse and key input
// has to be delivered by Pump before its effect can be checked. Boxes, dialogs and device counts
// pile up during a test, so later checks compare with earlier counts.
constexpr const char* kPartsRefusal =
    "\n   PLANE #2 IS CURRENTLY SELECTED \n\n   Please change to Plane #1 to load an aircraft "
    "part.  \n\n";
constexpr const char* kFilesRefusal =
    "\n   PLANE #2 IS CURRENTLY SELECTED \n\n   Please change to Plane #1 to Load an Aircraft "
    "file.  \n\n";
// The box texts are compared character for character, so the runs of blanks and the line breaks
// are part of what is expected.
constexpr const char* kModelQuestion =
    "\n    All Size and Position Changes will be erased    \n\n    when a new model is loaded.  "
    "Continue?    \n\n";

// The mode flags the interlock table speaks of, in its column order.
struct Modes {
  // The table rows fill this aggregate by position, and since the members are all ints, a changed
  // order would still compile while giving the rows another meaning.
  int designShop, paintBooth, flightSim, sideBySide, viewButtons, autoRotate, controlPanel;
  // The defaulted comparison covers all seven flags, so a row also fails when a command changes a
  // flag it should have left alone.
  bool operator==(const Modes&) const = default;
};

// googletest finds this operator through the type's namespace and uses it to print both sides of a
// failed comparison. Without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& os, const Modes& m) {
  return os << "{shop " << m.designShop << ", booth " << m.paintBooth << ", flight " << m.flightSim
            << ", twin " << m.sideBySide << ", buttons " << m.viewButtons << ", rotate "
            << m.autoRotate << ", panel " << m.controlPanel << "}";
}

// googletest builds a new fixture object for each test, so flags that one test leaves set do not
// reach the next.
class Commands : public RunningAppFixture {
 protected:
  void SetUp() override { StartRunning(); }

  // The values must follow the member order of Modes. The flight flag sits on the app itself, the
  // other six in its modes.
  Modes Get() const {
    return {app->modes.designShopOn,  app->modes.paintBoothOn,  app->flightSimOn,
            app->modes.sideBySideOn,  app->modes.viewButtonsOn, app->modes.autoRotateOn,
            app->modes.controlPanelOn};
  }
  // Writes the flags directly, so states can be set up without going through the guards under
  // test. Nothing beyond these seven flags and frameReady is reset.
  void Set(const Modes& m) {
    app->modes.designShopOn = m.designShop;
    app->modes.paintBoothOn = m.paintBooth;
    app->flightSimOn = m.flightSim;
    app->modes.sideBySideOn = m.sideBySide;
    app->modes.viewButtonsOn = m.viewButtons;
    app->modes.autoRotateOn = m.autoRotate;
    app->modes.controlPanelOn = m.controlPanel;
    // Keeps the flags consistent: an open control panel means the frame loop is stopped. Without
    // this line a row could inherit the loop state of the row before it.
    app->frameReady = m.controlPanel ? 0 : 1;
  }
  std::string Title() const { return ws.GetWindowText(app->window); }
};

// Puts the app into the row's before state, sends one command and compares the whole set of flags.
// A refused command is a row whose before and after are equal.
TEST_F(Commands, InterlockTable) {
  //                              shop booth flight twin buttons rotate panel
  const Modes workshop{1, 0, 0, 0, 1, 0, 0};
  const Modes view{0, 0, 0, 0, 1, 0, 0};
  const Modes booth{0, 1, 0, 0, 1, 0, 0};
  const Modes flight{0, 0, 1, 0, 0, 0, 0};
  // Flight and the twin view can be on together, unlike the twin view and the booth. Ending flight
  // from here clears both and brings the view buttons back.
  const Modes flightTwin{0, 0, 1, 1, 0, 0, 0};
  const Modes twin{0, 0, 0, 1, 1, 0, 0};
  const Modes rotating{0, 0, 0, 0, 1, 1, 0};
  // With the panel open most of the mode commands in the table are refused, but flight still
  // toggles on and the panel can still close.
  const Modes panelOverView{0, 0, 0, 0, 1, 0, 1};
  const Modes panelOverShop{1, 0, 0, 0, 1, 0, 1};
  struct Row {
    const char* what;
    Modes before;
    int command;
    Modes after;
  } rows[] = {
      {"booth from the workshop", workshop, 40011, booth},
      {"booth closes to the view", booth, 40011, view},
      {"booth from the view", view, 40011, booth},
      {"booth from flight", flight, 40011, booth},
      {"booth from the twin view", twin, 40011, booth},
      {"booth refused under the panel", panelOverView, 40011, panelOverView},
      {"workshop from the view", view, 40063, workshop},
      {"workshop closes to the view", workshop, 40063, view},
      {"workshop from the booth", booth, 40063, workshop},
      {"workshop from flight", flight, 40063, workshop},
      {"workshop stops rotation", rotating, 40063, workshop},
      {"workshop from the twin view", twin, 40063, workshop},
      {"workshop refused under the panel", panelOverView, 40063, panelOverView},
      {"flight from the view", view, 40033, flight},
      {"flight from the workshop", workshop, 40033, flight},
      {"flight from the booth", booth, 40033, flight},
      {"flight stops rotation", rotating, 40033, flight},
      {"flight ends", flight, 40033, view},
      {"flight with the twin view ends", flightTwin, 40033, view},
      {"flight under the panel", {0, 0, 0, 0, 1, 0, 1}, 40033, {0, 0, 1, 0, 0, 0, 1}},
      {"twin view on", view, 40032, twin},
      {"twin view off", twin, 40032, view},
      {"twin view from the booth", booth, 40032, twin},
      {"twin view in flight", flight, 40032, flightTwin},
      {"twin view refused in the workshop", workshop, 40032, workshop},
      {"twin view refused under the panel", panelOverView, 40032, panelOverView},
      {"rotate on", view, 40026, rotating},
      {"rotate off", rotating, 40026, view},
      {"rotate refused in flight", flight, 40026, flight},
      {"rotate refused in the workshop", workshop, 40026, workshop},
      {"rotate refused under the panel", panelOverView, 40026, panelOverView},
      {"buttons off", view, 40008, {0, 0, 0, 0, 0, 0, 0}},
      {"buttons on", {0, 0, 0, 0, 0, 0, 0}, 40008, view},
      {"buttons refused in the workshop", workshop, 40008, workshop},
      {"buttons refused in flight", flight, 40008, flight},
      {"buttons refused under the panel", panelOverView, 40008, panelOverView},
      {"panel over the workshop", workshop, 40029, panelOverShop},
      {"panel off", panelOverShop, 40029, workshop},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Fixed to plane 1 so that the refusals tied to plane 2 cannot influence a row.
    app->modes.currentPlane = 1;
    Set(row.before);
    Command(row.command);
    EXPECT_EQ(Get(), row.after);
    // Checks the loop against the state after the command: a refusal under the panel must leave it
    // stopped, and closing the panel must start it again.
    EXPECT_EQ(app->frameReady, row.after.controlPanel ? 0 : 1);
  }
}

TEST_F(Commands, BackgroundNextPreviousAndCanopy) {
  app->modes.designShopOn = 0;
  Command(40007);
  EXPECT_EQ(app->modes.backgroundOn, 1);
  // The background is on at this point, so a toggle that slipped through under the panel would
  // turn it off. Staying at 1 proves the refusal.
  app->modes.controlPanelOn = 1;
  Command(40007);
  EXPECT_EQ(app->modes.backgroundOn, 1);
  app->modes.controlPanelOn = 0;

  // Next and Previous wrap, and do nothing outside the booth.
  Command(40012);
  EXPECT_EQ(app->paint.currentSurface, 0);
  app->modes.paintBoothOn = 1;
  // Surfaces run from 0 to 8: Next goes from 8 to 0, then Previous goes from 0 back to 8 and on to
  // 7.
  app->paint.currentSurface = 8;
  Command(40012);
  EXPECT_EQ(app->paint.currentSurface, 0);
  Command(40014);
  EXPECT_EQ(app->paint.currentSurface, 8);
  Command(40014);
  EXPECT_EQ(app->paint.currentSurface, 7);

  // The canopy has two separate commands, one for opaque and one for transparent, rather than a
  // single toggle.
  Command(40045);
  EXPECT_EQ(app->view.canopyOpaque, 1);
  Command(40044);
  EXPECT_EQ(app->view.canopyOpaque, 0);
}

TEST_F(Commands, Plane2RefusesPartsAndFilesWithItsBoxes) {
  // The workshop has to be off here, because plane selection is refused inside it. The assertion
  // on the current plane guards the rest of the test.
  app->modes.designShopOn = 0;
  Command(40036);
  ASSERT_EQ(app->modes.currentPlane, 2);
  app->modes.designShopOn = 1;  // refused even inside the workshop
  struct Case {
    int command;
    const char* text;
  } cases[] = {{40060, kPartsRefusal},
               {40087, kPartsRefusal},
               {40066, kFilesRefusal},
               {40067, kFilesRefusal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Boxes from earlier cases stay in the list, so a new one shows as a growth of exactly one.
    const size_t boxes = ws.boxes().size();
    Command(c.command);
    ASSERT_EQ(ws.boxes().size(), boxes + 1);
    const auto& box = ws.boxes().back();
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Wingloft");
    EXPECT_EQ(box.owner, app->window);
    EXPECT_EQ(box.flags, platform::mb::kOk);
    // The box must not leave the frame loop paused once it has been answered.
    EXPECT_EQ(app->frameReady, 1);
  }
  // The refusal comes before any work is done: the models are still 1 and no file dialog was
  // requested.
  EXPECT_EQ(app->design.wingModel, 1);
  EXPECT_EQ(app->design.stabModel, 1);
  EXPECT_TRUE(ws.fileRequests().empty());
}

TEST_F(Commands, TitlesFollowThePlaneAndTheFlightSimulator) {
  EXPECT_EQ(Title(), "Wingloft - Plane #1  Default.akf");
  app->modes.designShopOn = 0;
  Command(40036);
  EXPECT_EQ(Title(), "Wingloft - Plane #2  Default2.akf");
  Command(40033);
  EXPECT_EQ(Title(), "Wingloft - Plane #2  Default2.akf  -  R/C Flight Simulator ");
  // Changing the plane in flight swaps the plane number and file name but keeps the simulator
  // suffix.
  Command(40035);
  EXPECT_EQ(Title(), "Wingloft - Plane #1  Default.akf  -  R/C Flight Simulator ");
  Command(40033);
  EXPECT_EQ(Title(), "Wingloft - Plane #1  Default.akf");
  // The workshop, entered from flight, never shows the suffix.
  Command(40033);
  // Entering the workshop ends the flight, so the suffix has to go without a second flight
  // command.
  Command(40063);
  EXPECT_EQ(Title(), "Wingloft - Plane #1  Default.akf");
  // Plane selection is refused inside the workshop.
  Command(40036);
  EXPECT_EQ(app->modes.currentPlane, 1);
  // Calls the title function directly: the file name goes in unchanged, and the last argument adds
  // the flight suffix.
  EXPECT_EQ(PlaneTitle(2, "My Plane.akf", true),
            "Wingloft - Plane #2  My Plane.akf  -  R/C Flight Simulator ");
}

TEST_F(Commands, ModelChangeAsksOutsideTheWorkshopAndRebuildsBothPlanes) {
  app->modes.designShopOn = 0;
  // Gives the size, position and sizing-mode values something other than zero, so that Cancel can
  // be seen to keep edits and OK to erase them.
  app->design.partSizeChange[4] = 0.5f;
  app->design.partPositionChange[1] = 0.25f;
  app->workshop.sizeWingOn() = 1;
  const platform::MenuHandle menu = ws.GetMenu(app->window);

  // The queued answer serves the next box only. The second request finds none queued and is taken
  // as OK.
  ws.QueueBoxAnswer(platform::kIdCancel);
  Command(40088);  // RC Biplane
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, kModelQuestion);
  EXPECT_EQ(ws.boxes()[0].caption, "  Wingloft Demo");
  EXPECT_EQ(ws.boxes()[0].owner, app->window);
  EXPECT_EQ(ws.boxes()[0].flags, platform::mb::kOkCancel);
  // Cancel must leave everything as it was: the model, the edits and the check mark in the menu.
  EXPECT_EQ(app->design.baseModel, 1);
  EXPECT_EQ(app->design.partSizeChange[4], 0.5f);
  EXPECT_EQ(ws.IsMenuItemChecked(menu, 40064), std::optional<bool>(true));

  Command(40088);  // answered OK
  ASSERT_EQ(ws.boxes().size(), 2u);
  EXPECT_EQ(app->design.baseModel, 5);
  EXPECT_EQ(app->design.fuselageModel, 5);
  EXPECT_EQ(app->design.wingModel, 5);
  EXPECT_EQ(app->design.stabModel, 5);
  // Model 5 is on the second page of the part lists, so the three lists turn to page 2.
  EXPECT_EQ(app->workshop.partListPage, (std::array<int32_t, 3>{2, 2, 2}));
  EXPECT_EQ(ws.IsMenuItemChecked(menu, 40064), std::optional<bool>(false));
  EXPECT_EQ(ws.IsMenuItemChecked(menu, 40088), std::optional<bool>(true));
  EXPECT_EQ(app->workshop.sizeWingOn(), 0);
  EXPECT_TRUE(std::all_of(app->design.partSizeChange.begin(), app->design.partSizeChange.end(),
                          [](float v) { return v == 0; }));
  EXPECT_EQ(app->design.partPositionChange[1], 0);
  // Plane 2 is rebuilt too, although plane 1 is selected. Index 1 stands for plane 2, and the
  // stored pointer must be the new mesh's texture, not one left over from before the change.
  EXPECT_EQ(app->planes.modelTexture[1][FSE], app->PartMesh(2, PartKind::FUSE)->textures[0].get());
  EXPECT_EQ(Title(), "Wingloft - Plane #1  Default.akf");
  EXPECT_EQ(app->appActive, 1);
  EXPECT_EQ(app->frameReady, 1);
  EXPECT_EQ(ws.currentCursor(), app->arrowCursor);

  // Inside the workshop nobody is asked; during flight nothing happens.
  app->modes.designShopOn = 1;
  Command(40017);
  EXPECT_EQ(ws.boxes().size(), 2u);
  EXPECT_EQ(app->design.baseModel, 2);
  app->modes.designShopOn = 0;
  app->flightSimOn = 1;
  // This command would bring back model 1. With flight on, the model stays 2 and no question
  // appears.
  Command(40064);
  EXPECT_EQ(ws.boxes().size(), 2u);
  EXPECT_EQ(app->design.baseModel, 2);
}

// The area is 256 by 256 pixels, edges included: columns w-300 to w-45 and rows h2-160 to h2+95.
// The cases probe both sides of each edge.
TEST_F(Commands, PaintCursorOnlyOverThePaintArea) {
  app->modes.designShopOn = 0;
  app->modes.paintBoothOn = 1;
  const int w = W(), h2 = H() / 2;
  struct Case {
    int x, y;
    bool paint;
  } cases[] = {
      {w - 300, h2 - 160, true}, {w - 301, h2, false},       {w - 45, h2 + 95, true},
      {w - 44, h2, false},       {w - 200, h2 - 161, false}, {w - 200, h2 + 96, false},
      {w - 200, h2 + 95, true},
  };
  // The set-cursor message is sent without coordinates, so the mouse move must be delivered first
  // for the program to know where the pointer is.
  const auto cursorAt = [&](int x, int y) {
    ws.PostMouse(app->window, platform::msg::kMouseMove, x, y);
    Pump();
    app->HandleMessage(app->window, platform::msg::kSetCursor, 0, 0);
    return ws.currentCursor();
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cursorAt(c.x, c.y), c.paint ? app->paintCursor : app->arrowCursor)
        << c.x << "," << c.y;
    // The bare geometry test takes the full height and halves it itself, and it must agree with
    // the cursor shown.
    EXPECT_EQ(InPaintArea(c.x, c.y, w, H()), c.paint);
  }
  // The integer half of an odd height: 501 gives 250, so rows 90 to 345.
  EXPECT_FALSE(InPaintArea(800, 89, 1000, 501));
  // Column 800 lies well inside 700 to 955, the range for a width of 1000, so only the row decides
  // these results.
  EXPECT_TRUE(InPaintArea(800, 90, 1000, 501));
  EXPECT_TRUE(InPaintArea(800, 345, 1000, 501));
  EXPECT_FALSE(InPaintArea(800, 346, 1000, 501));
  // Not over the workshop or under the panel.
  app->modes.controlPanelOn = 1;
  // The point is inside the area and the booth is still on, so only the panel flag, and below it
  // the workshop flag, can bring back the arrow.
  EXPECT_EQ(cursorAt(w - 200, h2), app->arrowCursor);
  app->modes.controlPanelOn = 0;
  app->modes.designShopOn = 1;
  EXPECT_EQ(cursorAt(w - 200, h2), app->arrowCursor);
}

TEST_F(Commands, KeysAndButtonsAroundTheControlPanel) {
  app->modes.designShopOn = 0;
  // The right button posts the panel command: it acts after the current message.
  ws.PostMouse(app->window, platform::msg::kRButtonUp, 10, 10);
  platform::Message m;
  // Takes just one message off the queue by hand. Pump would also deliver the command that the
  // button posts, and the delay could not be seen.
  ASSERT_TRUE(ws.PeekMessage(&m, true));
  ws.DispatchMessage(m);
  EXPECT_EQ(app->modes.controlPanelOn, 0);
  Pump();
  EXPECT_EQ(app->modes.controlPanelOn, 1);
  EXPECT_EQ(app->frameReady, 0);
  // ESC closes it; so does Enter as a character.
  ws.PostKey(app->window, platform::vk::kEscape, true);
  Pump();
  EXPECT_EQ(app->modes.controlPanelOn, 0);
  EXPECT_EQ(app->frameReady, 1);
  // Opens the panel again, since ESC has just closed it and Enter needs something to close.
  Command(40029);
  app->HandleMessage(app->window, platform::msg::kChar, '\r', 0);
  EXPECT_EQ(app->modes.controlPanelOn, 0);
  EXPECT_EQ(app->frameReady, 1);

  // SPACE keeps the rotation going, any other key stops it.
  app->modes.autoRotateOn = 1;
  app->HandleMessage(app->window, platform::msg::kKeyDown, platform::vk::kSpace, 0);
  EXPECT_EQ(app->modes.autoRotateOn, 1);
  app->HandleMessage(app->window, platform::msg::kKeyDown, platform::vk::kLeft, 0);
  EXPECT_EQ(app->modes.autoRotateOn, 0);
}

// The two help commands show their dialogs owned by the window, the loop paused meanwhile.
TEST_F(Commands, HelpCommandsShowTheirDialogsPaused) {
  // Starts at -1, a value the flag does not take here, so a callback that never ran cannot pass
  // for a paused loop.
  int frameReadyInside = -1;
  // The callback runs while a dialog is up, the only time the pause can be observed, because the
  // flag is back at 1 when Command returns.
  ws.SetWhileModal([&] { frameReadyInside = app->frameReady; });
  for (const auto& [command, dialog] : {std::pair{40028, 148}, std::pair{40065, 147}}) {
    SCOPED_TRACE(command);
    frameReadyInside = -1;
    Command(command);
    ASSERT_FALSE(ws.dialogs().empty());
    EXPECT_EQ(ws.dialogs().back().templateId, dialog);
    EXPECT_EQ(ws.dialogs().back().owner, app->window);
    EXPECT_EQ(frameReadyInside, 0);
    EXPECT_EQ(app->frameReady, 1);
  }
}

// The Control Panel freezes the loop: nothing that ends a pause, a box or a loss of focus
// while it is shown may start the frames again, and the About box stays refused.
TEST_F(Commands, TheLoopStaysFrozenUnderTheControlPanel) {
  namespace msg = platform::msg;
  app->modes.designShopOn = 0;
  app->modes.currentPlane = 1;
  Command(40033);  // flying behind the panel must stop with it
  Command(40029);
  ASSERT_EQ(app->frameReady, 0);
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"menu opened and closed",
       [&] {
         app->HandleMessage(app->window, msg::kEnterMenuLoop, 0, 0);
         app->HandleMessage(app->window, msg::kExitMenuLoop, 0, 0);
       }},
      {"Demo Help", [&] { Command(40028); }},
      {"Design Workshop Help", [&] { Command(40065); }},
      {"a part replacement", [&] { Command(40060); }},
      {"focus lost and regained",
       [&] { ws.Activate(app->window, false), ws.Activate(app->window, true); }},
  };
  // The steps run one after another on the same app with nothing reset between them, so a step
  // that started the loop would be caught by its own checks.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Pump();
    EXPECT_EQ(app->modes.controlPanelOn, 1);
    EXPECT_EQ(app->frameReady, 0);
  }
  // A resize resets the device; the loop stays frozen, so the panel is drawn anew at once.
  const platform::Rect r = ws.GetWindowRect(app->window);
  // The log keeps counting from program start, so the resize is measured against these values.
  const int resets = log->resets, presents = log->presents;
  ws.DragResize(app->window, {r.left, r.top, r.right - 40, r.bottom - 30});
  Pump();
  ASSERT_EQ(log->resets, resets + 1);
  // With the loop frozen no regular frame would come, so a higher count means the resize itself
  // caused a redraw.
  EXPECT_GT(log->presents, presents);
  EXPECT_EQ(app->frameReady, 0);
  // The help steps have already added dialogs, so the refused About box shows as an unchanged
  // count rather than an empty list.
  const size_t dialogs = ws.dialogs().size();
  app->HandleMessage(app->window, msg::kEnterMenuLoop, 0, 0);
  app->HandleMessage(app->window, msg::kExitMenuLoop, 0, 0);
  Command(40009);
  EXPECT_EQ(ws.dialogs().size(), dialogs);
  // Leaving the panel starts the loop again.
  Command(40029);
  EXPECT_EQ(app->frameReady, 1);
}

TEST_F(Commands, AClickNoPanelTakesStartsADrag) {
  app->modes.designShopOn = 0;
  // Rotation is switched on first so that the click can be seen to stop it.
  app->modes.autoRotateOn = 1;
  ws.PostMouse(app->window, platform::msg::kLButtonDown, 400, 300);
  Pump();
  EXPECT_EQ(app->view.dragging, 1);
  EXPECT_EQ(app->view.dragLastX, 400);
  EXPECT_EQ(app->view.dragLastY, 300);
  EXPECT_EQ(app->modes.autoRotateOn, 0);
  // Capture keeps mouse messages coming to the window when the pointer leaves it during a drag, so
  // it must be held now and given up on release.
  EXPECT_EQ(ws.captureWindow(), app->window);
  ws.PostMouse(app->window, platform::msg::kLButtonUp, 410, 300);
  Pump();
  // The release ends the drag (the turn's update takes the end mark) and frees the mouse.
  EXPECT_EQ(app->view.dragging, 0);
  EXPECT_EQ(ws.captureWindow(), platform::WindowHandle::None);

  // In the workshop a click that no workshop control takes turns the model; the booth and
  // the view strip are not asked, even where their buttons would be.
  app->modes.designShopOn = 1;
  app->modes.viewButtonsOn = 1;
  ws.PostMouse(app->window, platform::msg::kLButtonDown, 3, H() / 2);
  Pump();
  EXPECT_EQ(app->view.dragging, 1);
  ws.PostMouse(app->window, platform::msg::kLButtonUp, 3, H() / 2);
  Pump();
  // Stops the test if the drag is still on, since the next click would then appear to start one
  // without having done so.
  ASSERT_EQ(app->view.dragging, 0);
  ws.PostMouse(app->window, platform::msg::kLButtonDown, W() - 165, H() - 56);  // "Move left"
  Pump();
  EXPECT_EQ(app->view.dragging, 1);
  // A click taken by the button would have marked a key as held. Zero here, together with the
  // drag, shows that the click went to turning the model.
  EXPECT_EQ(app->view.keyHeld, 0);
  EXPECT_EQ(app->modes.designShopOn, 1);
}

}  // namespace
