// SPDX-License-Identifier: GPL-3.0-or-later
// CDesignApp's message handling: commands, keys and the mouse, then the shell's handler.
//
// Sections, in file order:
//   Box texts, InPaintArea, PlaneTitle   the pure rules commands.h declares
//   class CommandRunner                  sequences several commands share (SelectPlane,
//                                        BusyRebuild, ...), each command's action (ReplacePart,
//                                        ChangeModel, PaintBooth, ...), the mode-rule check
//                                        (Allows), and the mouse (LeftButtonDown, ...)
//   kCommands                            the command table: id, menu text, keys, mode rule,
//                                        action; then CommandRunner::Run, its dispatcher
//   CDesignApp::HandleMessage            messages to the runner, then to the shell
#include "app/commands.h"

#include <string>

#include "app/design_app.h"
#include "common/ids.h"
#include "paint/paint_at.h"
#include "paint/paint_scheme_io.h"
#include "view/real_flight_mode.h"

namespace {

constexpr const char* kPlane2PartsRefusal =
    "\n   PLANE #2 IS CURRENTLY SELECTED \n\n   Please change to Plane #1 to load an aircraft "
    "part.  \n\n";
constexpr const char* kPlane2FilesRefusal =
    "\n   PLANE #2 IS CURRENTLY SELECTED \n\n   Please change to Plane #1 to Load an Aircraft "
    "file.  \n\n";
constexpr const char* kModelChangeQuestion =
    "\n    All Size and Position Changes will be erased    \n\n    when a new model is loaded.  "
    "Continue?    \n\n";
constexpr const char* kSavePaintQuestion = "Save the paint scheme?";
constexpr const char* kFlightSuffix = "  -  R/C Flight Simulator ";
constexpr float kTwinDepth = 5.1f;

// Returns the state just entered, so callers can branch on the result. Any nonzero flag counts as
// on and becomes 0.
int Toggle(int32_t& flag) {
  flag = flag ? 0 : 1;
  return flag;
}

// The part lists have two pages: model 4 is still on page 1, while model 5 and above are on page
// 2.
int PageOf(int model) {
  return model <= 4 ? 1 : 2;
}

}  // namespace

// The right and bottom edges lie outside, which makes the area 256 by 256 pixels. In an 800x600
// buffer halfH is 300, so x runs from 500 to 755 and y from 140 to 395.
bool InPaintArea(int x, int y, int width, int height) {
  const int halfH = height / 2;
  return x >= width - 300 && x < width - 44 && y >= halfH - 160 && y < halfH + 96;
}

// Any plane number other than 2 is titled as Plane #1. planeFile is appended as a C string, so it
// must be non-null and terminated.
std::string PlaneTitle(int plane, const char* planeFile, bool flightSim) {
  std::string title = plane == 2 ? "Wingloft - Plane #2  " : "Wingloft - Plane #1  ";
  title += planeFile;
  if (flightSim) title += kFlightSuffix;
  return title;
}

// Everything the command handler needs that is not a field: the sequences several commands
// share, and the commands' actions.
class CommandRunner {
 public:
  // A runner is built for each message, after HandleMessage has checked the window system for
  // null, so the methods use ws_ without testing it.
  explicit CommandRunner(CDesignApp& app) : app_(app), ws_(app.windowSystem()) {}

  // Runs another command through the window's own message path. It is sent rather than posted
  // because callers go on to change flags that the nested command has just set or cleared.
  void SendCommand(int id) {
    ws_->SendMessage(app_.window, platform::msg::kCommand, static_cast<uintptr_t>(id), 0);
  }

  void SelectPlane(int plane) {
    app_.modes.currentPlane = plane;
    ws_->SetWindowText(
        app_.window,
        PlaneTitle(plane, app_.design.planeFile[plane == 2 ? 1 : 0].data(), app_.flightSimOn != 0));
  }

  void ResetPlacement() {
    app_.view.lastModelPosition.z = 1.0f;
    app_.PlacePlanes();
  }

  void FinishModeChange() {
    app_.view.dragEnded = 1;
    app_.UpdateDragRotation();
  }

  void LeaveBoothForTwinView() {
    app_.modes.paintBoothOn = 0;
    app_.view.twinPosition.x = app_.view.boothPosition.x;
    app_.view.twinPosition.y = app_.view.boothPosition.y;
    app_.view.boothPosition.z = kTwinDepth;
    app_.view.twinPosition.z = kTwinDepth;
  }

  // frameReady is off while the box is open and goes back to 1 unconditionally. If the Control
  // Panel is showing, the end of HandleMessage clears it again.
  void Refuse(const char* text) {
    app_.frameReady = 0;
    ws_->MessageBox(app_.window, text, "Wingloft", platform::mb::kOk);
    app_.frameReady = 1;
  }

  // Mesh rebuilds take a while: no frame may be drawn from half-built meshes.
  template <class Work>
  void BusyRebuild(Work work) {
    // One more frame is drawn while the application is still active; only then is it paused and
    // marked inactive. The steps after work() undo this in reverse order. The work runs before
    // this returns, so callers may capture locals by reference.
    ws_->SetCursor(app_.waitCursor);
    app_.RenderOneFrame();
    app_.Pause(true);
    app_.appActive = 0;
    work();
    app_.appActive = 1;
    app_.Pause(false);
    ws_->SetCursor(app_.arrowCursor);
  }

  // The fuselage, wing and stab models a plane wears.
  std::array<int, 3> PlaneModels(int plane) const {
    const aircraft::DesignState& d = app_.design;
    if (plane == 2) return {d.baseModel, d.baseModel, d.baseModel};
    return {d.fuselageModel, d.wingModel, d.stabModel};
  }

  // Before paint is thrown away: "Save the paint scheme?" for each of the planes whose paint
  // differs from what was loaded, saved or opened. False when the person cancelled (or a save
  // did not happen). A plane never painted asks nothing.
  bool MayDiscardPaint(std::initializer_list<int> planes) {
    for (int plane : planes) {
      if (!paint::PaintDiffers(app_.paint, app_.planes, plane)) continue;
      app_.frameReady = 0;
      const int answer =
          ws_->MessageBox(app_.window, kSavePaintQuestion,
                          plane == 2 ? "Wingloft - Plane #2" : "Wingloft - Plane #1",
                          platform::mb::kSaveDiscardCancel | platform::mb::kIconQuestion);
      app_.frameReady = 1;
      if (answer == platform::kIdNo) continue;
      if (answer != platform::kIdYes) return false;
      app_.Pause(true);
      const bool saved =
          paint::SavePaintScheme(app_.paint, app_.planes, app_, plane, PlaneModels(plane));
      app_.Pause(false);
      if (!saved) return false;
    }
    return true;
  }

  // The shown surface in its model's next trim.
  void NextTrim() {
    const int plane = app_.modes.currentPlane, s = app_.paint.currentSurface;
    if (plane < 1 || plane > kPlaneCount || !IsValidSurface(s)) return;
    const int model = PlaneModels(plane)[static_cast<int>(SurfaceGroup(s).value)];
    paint::NextTrim(app_.paint, app_.planes, app_, plane, model);
  }

  void PaintScheme(bool save) {
    const int plane = app_.modes.currentPlane;
    if (plane < 1 || plane > kPlaneCount) return;
    app_.view.flying = 0;
    app_.Pause(true);
    if (save) {
      paint::SavePaintScheme(app_.paint, app_.planes, app_, plane, PlaneModels(plane));
    } else {
      paint::OpenPaintScheme(
          app_.paint, app_.planes, app_, plane, [this, plane] { return PlaneModels(plane); },
          [this](PartGroup group, int model) { SetPart(group, model); });
    }
    app_.Pause(false);
  }

  void ReplacePart(PartGroup group, int model) {
    if (app_.modes.currentPlane == 2) {
      Refuse(kPlane2PartsRefusal);
      return;
    }
    if (!MayDiscardPaint({1})) return;
    SetPart(group, model);
  }

  // Plane 1's group changed to the model, its meshes and paint loaded again.
  void SetPart(PartGroup group, int model) {
    int32_t& field = group == PartGroup::Fuselage ? app_.design.fuselageModel
                     : group == PartGroup::Wing   ? app_.design.wingModel
                                                  : app_.design.stabModel;
    field = model;
    app_.workshop.partListPage[static_cast<int>(group)] = PageOf(model);
    BusyRebuild([&] { app_.RebuildGroup(group); });
  }

  void ChangeModel(int model) {
    if (app_.flightSimOn) return;
    if (!app_.modes.designShopOn &&
        ws_->MessageBox(app_.window, kModelChangeQuestion, "  Wingloft Demo",
                        platform::mb::kOkCancel) != platform::kIdOk)
      return;
    if (!MayDiscardPaint({1, 2})) return;

    const platform::MenuHandle menu = ws_->GetMenu(app_.window);
    if (const StatusOr<int> old = ModelsMenuCommand(app_.design.baseModel); old.ok())
      ws_->CheckMenuItem(menu, old.value, false);
    if (const StatusOr<int> item = ModelsMenuCommand(model); item.ok())
      ws_->CheckMenuItem(menu, item.value, true);

    app_.design.baseModel = app_.design.fuselageModel = app_.design.wingModel =
        app_.design.stabModel = model;
    app_.workshop.partListPage.fill(PageOf(model));

    ws_->SetCursor(app_.waitCursor);
    for (int32_t* flag : {&app_.workshop.replaceFuselageOn(), &app_.workshop.replaceWingOn(),
                          &app_.workshop.replaceStabOn(), &app_.workshop.sizeFuselageOn(),
                          &app_.workshop.sizeWingOn(), &app_.workshop.sizeStabOn(),
                          &app_.workshop.positionFuselageOn(), &app_.workshop.positionWingOn(),
                          &app_.workshop.positionStabOn()})
      *flag = 0;

    app_.RenderOneFrame();
    app_.Pause(true);
    app_.appActive = 0;
    if (Failed(app_.RebuildPlane(1)))
      ws_->MessageBox(platform::WindowHandle::None, "\n\nFunction 'Change Models' Failed.", nullptr,
                      platform::mb::kOk | platform::mb::kIconWarning);
    if (Failed(app_.RebuildPlane(2)))
      ws_->MessageBox(platform::WindowHandle::None, "\n\nFunction 'Change Models2' Failed.",
                      nullptr, platform::mb::kOk | platform::mb::kIconWarning);
    app_.design.partSizeChange.fill(0);
    app_.design.partPositionChange.fill(0);
    app_.ApplyPartSizes();
    app_.appActive = 1;
    app_.Pause(false);
    ws_->SetCursor(app_.arrowCursor);
  }

  void PaintBooth() {
    app_.modes.designShopOn = 0;
    Toggle(app_.modes.paintBoothOn);
    if (app_.flightSimOn) {
      SendCommand(command::kFlightSimulator);
      app_.modes.paintBoothOn = 1;
    }
    if (app_.modes.paintBoothOn) {
      if (app_.modes.sideBySideOn) {
        app_.modes.sideBySideOn = 0;
        app_.view.boothPosition = app_.view.twinPosition;
      } else {
        app_.view.boothPosition = app_.modelPosition();
      }
    }
    app_.PlacePlanes();
    FinishModeChange();
  }

  void SideBySide() {
    if (Toggle(app_.modes.sideBySideOn)) {
      if (app_.flightSimOn) {
        app_.PlacePlanes();
        return;
      }
      if (app_.modes.paintBoothOn) {
        LeaveBoothForTwinView();
      } else {
        gfx::Vec3 p = app_.modelPosition();
        app_.view.twinPosition.x = p.x;
        app_.view.twinPosition.y = p.y;
        p.z = kTwinDepth;
        app_.setModelPosition(p);
        app_.view.twinPosition.z = kTwinDepth;
      }
      app_.PlacePlanes();
    } else {
      ResetPlacement();
    }
    FinishModeChange();
  }

  void FlightSimulator() {
    const bool entering = Toggle(app_.flightSimOn);
    app_.modes.autoRotateOn = 0;
    const int select = app_.modes.currentPlane == 1 ? command::kPlane1 : command::kPlane2;
    if (entering) {
      app_.modes.designShopOn = 0;
      app_.modes.paintBoothOn = 0;
      app_.modes.viewButtonsOn = 0;
      app_.view.flightAtStart = 1;
      app_.SetViewPreset(5);
    } else {
      app_.view.flying = 0;
      app_.modes.designShopOn = 0;
      app_.modes.paintBoothOn = 0;
      app_.modes.sideBySideOn = 0;
      app_.modes.viewButtonsOn = 1;
      app_.SetViewPreset(4);
      ResetPlacement();
    }
    SendCommand(select);
    FinishModeChange();
  }

  void DesignWorkshop() {
    if (app_.flightSimOn) {
      SendCommand(command::kFlightSimulator);
      app_.modes.paintBoothOn = 1;
    }
    if (!Toggle(app_.modes.designShopOn)) {
      ResetPlacement();
      return;
    }
    app_.flightSimOn = 0;
    app_.modes.paintBoothOn = 0;
    SelectPlane(1);
    if (app_.modes.autoRotateOn) {
      app_.modes.autoRotateOn = 0;
      app_.SetViewPreset(4);
    }
    app_.modes.sideBySideOn = 0;
  }

  void ReloadBitmaps() {
    app_.frameReady = 0;
    const int answer = ws_->MessageBox(app_.window, "Reload all bitmaps ?", "Wingloft",
                                       platform::mb::kOkCancel | platform::mb::kIconQuestion);
    app_.frameReady = 1;
    if (answer != platform::kIdOk) return;
    app_.RenderOneFrame();
    // During the welcome screen no plane is selected yet; there is nothing to reload.
    const bool planeSelected = app_.modes.currentPlane == 1 || app_.modes.currentPlane == 2;
    if (!planeSelected || Failed(app_.LoadPlaneSurfaces(app_.modes.currentPlane)))
      ws_->MessageBox(platform::WindowHandle::None, "Reload Bitmaps Failed.", nullptr,
                      platform::mb::kOk);
    app_.PaintAt(0, false);
  }

  void AircraftFile(bool save) {
    app_.view.flying = 0;
    if (app_.modes.currentPlane == 2) {
      Refuse(kPlane2FilesRefusal);
      return;
    }
    if (!save && !MayDiscardPaint({1})) return;
    app_.Pause(true);
    if (save)
      app_.SaveAircraftFile();
    else
      app_.OpenAircraftFile();
    app_.Pause(false);
  }

  void ChooseColor() {
    app_.frameReady = 0;
    app_.ChoosePaintColor();
    app_.frameReady = 1;
  }

  // The Paint Booth's surface `step` places on (of kSurfaceCount, round).
  void StepSurface(int step) {
    app_.paint.currentSurface = (app_.paint.currentSurface + step) % kSurfaceCount;
  }

  void Rotate() {
    if (!Toggle(app_.modes.autoRotateOn)) FinishModeChange();
  }

  void ControlPanel() {
    if (Toggle(app_.modes.controlPanelOn)) {
      app_.RenderOneFrame();
      app_.frameReady = 0;
    } else {
      app_.frameReady = 1;
    }
  }

  void SpeedStep(int step) {
    app_.view.speedLevel += step;
    app_.UpdateFlightSpeed();
    if (app_.modes.controlPanelOn) RedrawPanel();
  }

  // Draws and presents directly, without going through the frame loop, which stands still while
  // the panel is shown. Without a device it does nothing.
  void RedrawPanel() {
    if (!app_.device) return;
    app_.DrawFrame();
    app_.device->Present();
  }

  // A command through its row of the command table: refused silently when its mode rule
  // says so. Returns a failure only when Undo's surface copy failed (the message then ends
  // here).
  Status Run(int id);

  bool Allows(uint32_t rule) const {
    const CDesignApp& a = app_;
    return !((rule & mode_rule::kNotInWorkshop && a.modes.designShopOn) ||
             (rule & mode_rule::kNotUnderPanel && a.modes.controlPanelOn) ||
             (rule & mode_rule::kNotInFlightSim && a.flightSimOn) ||
             (rule & mode_rule::kInPaintBooth && !a.modes.paintBoothOn) ||
             (rule & mode_rule::kBackgroundAvailable && !a.modes.backgroundAvailable));
  }

  CDesignApp& app() { return app_; }

  void LeftButtonDown(intptr_t lParam) {
    CDesignApp& a = app_;
    a.mouse.mouseX = platform::PointX(lParam);
    a.mouse.mouseY = platform::PointY(lParam);
    if (a.modes.controlPanelOn) {
      a.HandleControlPanelClick();
      return;
    }
    bool offerToPanels = true;
    if (a.modes.designShopOn) {
      if (a.HandleWorkshopClick()) return;
      // A workshop click that no control took turns the model.
      offerToPanels = !a.modes.designShopOn;
    }
    if (offerToPanels && !a.flightSimOn) {
      if (a.HandlePaintBoothClick()) return;
      if (a.HandleViewButtonClick()) return;
    }
    if (a.view.dragging) return;
    a.view.dragging = 1;
    a.view.dragLastX = a.mouse.mouseX;
    a.view.dragLastY = a.mouse.mouseY;
    ws_->SetCapture(a.window);
    ws_->ShowCursor(false);
    a.modes.autoRotateOn = 0;
    a.UpdateDragRotation();
  }

  void LeftButtonUp() {
    CDesignApp& a = app_;
    if (a.view.keyHeld) {
      // A view button held a simulated arrow key: let it go, with its modifiers.
      ws_->SendMessage(a.window, platform::msg::kKeyUp, static_cast<uintptr_t>(a.view.heldKey), 0);
      ws_->SendMessage(a.window, platform::msg::kKeyUp, platform::vk::kControl, 0);
      ws_->SendMessage(a.window, platform::msg::kKeyUp, platform::vk::kShift, 0);
      a.view.keyHeld = 0;
      return;
    }
    if (a.view.dragging) {
      a.view.dragEnded = 1;
      ws_->ReleaseCapture();
      ws_->ShowCursor(true);
    }
    a.UpdateDragRotation();
  }

  void SetCursorForMouse() {
    const CDesignApp& a = app_;
    // The request comes before its move is handled, so mouseX/mouseY are one move behind.
    const platform::Point at = ws_->ScreenToClient(a.window, ws_->GetCursorPos());
    const bool painting = a.modes.paintBoothOn && !a.modes.controlPanelOn &&
                          !a.modes.designShopOn &&
                          InPaintArea(at.x, at.y, static_cast<int>(a.backBufferDesc.width),
                                      static_cast<int>(a.backBufferDesc.height));
    ws_->SetCursor(painting ? a.paintCursor : a.arrowCursor);
  }

  // The figures of plane 1's design as the flight model measures it.
  void DataSheet() {
    CDesignApp& a = app_;
    const std::string text = view::DesignDataSheet(a.planes, a.design);
    ws_->MessageBox(a.window, text.c_str(), "Design Data Sheet",
                    platform::mb::kOk | platform::mb::kIconInformation);
  }

  // The flight model in place of the constant-speed simulator; its menu item shows the choice.
  void RealFlight() {
    CDesignApp& a = app_;
    view::ToggleRealFlight(a.view, a.modes, a.design, a.flightSimOn != 0);
    ws_->CheckMenuItem(ws_->GetMenu(a.window), command::kRealFlight, a.view.realFlightOn != 0);
  }

  void ApplyRates() {
    if (app_.view.flying)
      app_.ApplyFlightRates();
    else
      app_.ApplyViewRates();
  }

 private:
  CDesignApp& app_;
  platform::WindowSystem* ws_;
};

namespace {

using namespace command;
using namespace mode_rule;
namespace vk = platform::vk;
using Runner = CommandRunner;

Status Done() {
  return status::kOk;
}

// Every command with a menu item or a key, once, in menu order: the menu, the accelerator
// table and the dispatcher read it. A command without menu text is reached by its keys (and
// the buttons that send it) only; Exit and About are acted on by the shell.
// clang-format off
constexpr CommandEntry kCommands[] = {
  // id                 menu text                        keys                    mode rule
  {kOpenAircraftFile,  "&Open Aircraft File\t O",      {'O'},                  kNotUnderPanel,
   [](Runner& r) { r.AircraftFile(false); return Done(); }},
  {kSaveAircraftFile,  "Sa&ve Aircraft File\t V",      {'V'},                  kNotUnderPanel,
   [](Runner& r) { r.AircraftFile(true); return Done(); }},
  {kOpenPaintScheme,   "Open &Paint Scheme...",        {},                     kNotUnderPanel,
   [](Runner& r) { r.PaintScheme(false); return Done(); }},
  {kSavePaintScheme,   "Save Paint &Scheme...",        {},                     kNotUnderPanel,
   [](Runner& r) { r.PaintScheme(true); return Done(); }},
  {kExit,              "E&xit\t Q",                    {'Q'},                  kNone, nullptr},
  {kControlPanel,      "&Control Panel - Right Click", {},                     kNone,
   [](Runner& r) { r.ControlPanel(); return Done(); }},
  {kDesignWorkshop,    "&Design Workshop\t D",         {'D'},                  kNotUnderPanel,
   [](Runner& r) { r.DesignWorkshop(); return Done(); }},
  {kBackground,        "&Background\t F1",             {vk::kF1},
   kNotInWorkshop | kNotUnderPanel | kBackgroundAvailable,
   [](Runner& r) { Toggle(r.app().modes.backgroundOn); return Done(); }},
  {kButtons,           "B&uttons\t F2",                {vk::kF2},
   kNotInWorkshop | kNotUnderPanel | kNotInFlightSim,
   [](Runner& r) { Toggle(r.app().modes.viewButtonsOn); return Done(); }},
  {kPaintBooth,        "&Paint Booth\t F3",            {vk::kF3},              kNotUnderPanel,
   [](Runner& r) { r.PaintBooth(); return Done(); }},
  {kChooseColor,       "&Choose Color\t F4",           {vk::kF4},              kInPaintBooth,
   [](Runner& r) { r.ChooseColor(); return Done(); }},
  {kNext,              "&Next\t F5",                   {vk::kF5},              kInPaintBooth,
   [](Runner& r) { r.StepSurface(1); return Done(); }},
  {kPrevious,          "P&revious\t F6",               {vk::kF6},              kInPaintBooth,
   [](Runner& r) { r.StepSurface(kSurfaceCount - 1); return Done(); }},
  {kRotate,            "R&otate\t F7",                 {vk::kF7},
   kNotInFlightSim | kNotInWorkshop | kNotUnderPanel,
   [](Runner& r) { r.Rotate(); return Done(); }},
  {kUndo,              "&Undo\t F8",                   {vk::kF8},              kInPaintBooth,
   [](Runner& r) { return r.app().UndoPaint(); }},
  {kRedo,              "Redo\t Shift+F8",              {kWithShift | vk::kF8, kWithControl | 'Y'},
   kInPaintBooth,
   [](Runner& r) { return r.app().RedoPaint(); }},
  {kTrim,              "Tri&m\t M",                    {'M'},                  kInPaintBooth,
   [](Runner& r) { r.NextTrim(); return Done(); }},
  {kReloadBitmaps,     "R&eload Bitmaps\t F9",         {vk::kF9},
   kNotInFlightSim | kNotInWorkshop | kNotUnderPanel,
   [](Runner& r) { r.ReloadBitmaps(); return Done(); }},
  {kSideBySide,        "&Side by side\t F10",          {vk::kF10},
   kNotInWorkshop | kNotUnderPanel,
   [](Runner& r) { r.SideBySide(); return Done(); }},
  {kFlightSimulator,   "&Flight Simulator\t F11",      {vk::kF11},             kNone,
   [](Runner& r) { r.FlightSimulator(); return Done(); }},
  {kRealFlight,        "Rea&l Flight\t L",             {'L'},                  kNotUnderPanel,
   [](Runner& r) { r.RealFlight(); return Done(); }},
  {kPlane1,            "Plane #&1\t 1",                {'1', vk::kNumpad1},    kNotInWorkshop,
   [](Runner& r) { r.SelectPlane(1); return Done(); }},
  {kPlane2,            "Plane #&2\t 2",                {'2', vk::kNumpad2},    kNotInWorkshop,
   [](Runner& r) { r.SelectPlane(2); return Done(); }},
  {kTopView,           "&Top View\tT",                 {'T'},                  kNotInFlightSim,
   [](Runner& r) { r.app().SetViewPreset(1); return Done(); }},
  {kSideView,          "&Side View\tS",                {'S'},                  kNotInFlightSim,
   [](Runner& r) { r.app().SetViewPreset(2); return Done(); }},
  {kBottomView,        "&Bottom View\tB",              {'B'},                  kNotInFlightSim,
   [](Runner& r) { r.app().SetViewPreset(3); return Done(); }},
  {kResetView,         "&Reset View\tR",               {'R'},                  kNotInFlightSim,
   [](Runner& r) { r.app().SetViewPreset(4); return Done(); }},
  {kCanopyOpaque,      "O&paque\t   P",                {'P'},                  kNone,
   [](Runner& r) { r.app().view.canopyOpaque = 1; return Done(); }},
  {kCanopyTransparent, "Tra&nsparent\t   N",           {'N'},                  kNone,
   [](Runner& r) { r.app().view.canopyOpaque = 0; return Done(); }},
  {kSpeedUp,           nullptr,                         {vk::kAdd},             kNone,
   [](Runner& r) { r.SpeedStep(1); return Done(); }},
  {kSpeedDown,         nullptr,                         {vk::kSubtract},        kNone,
   [](Runner& r) { r.SpeedStep(-1); return Done(); }},
  {kAbout,             "&About",                        {},                     kNone, nullptr},
  {kDemoHelp,          "&Demo Help",                    {},                     kNone,
   [](Runner& r) { r.app().ShowHelpBox(resource_id::kDemoHelpDialog); return Done(); }},
  {kDataSheet,         "Design Data &Sheet\t I",        {'I'},                  kNotUnderPanel,
   [](Runner& r) { r.DataSheet(); return Done(); }},
  {kWorkshopHelp,      "D&esign Workshop Help",         {},                     kNone,
   [](Runner& r) { r.app().ShowHelpBox(resource_id::kWorkshopHelpDialog); return Done(); }},
};
// clang-format on

}  // namespace

std::span<const CommandEntry> CommandTable() {
  return kCommands;
}

const CommandEntry* FindCommand(int id) {
  for (const CommandEntry& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

Status CommandRunner::Run(int id) {
  // The part and model families are numbered by the catalogue.
  if (const std::optional<ReplaceTarget> part = ReplaceTargetOfCommand(id)) {
    ReplacePart(part->group, part->model);
    return status::kOk;
  }
  if (const std::optional<int> model = ModelOfModelsCommand(id)) {
    ChangeModel(*model);
    return status::kOk;
  }
  const CommandEntry* c = FindCommand(id);
  if (!c || !c->action || !Allows(c->rule)) return status::kOk;
  return c->action(*this);
}

intptr_t CDesignApp::HandleMessage(platform::WindowHandle w, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  namespace msg = platform::msg;
  platform::WindowSystem* ws = windowSystem();
  if (!ws) return 0;
  CommandRunner run(*this);
  switch (message) {
    case msg::kSetCursor:
      run.SetCursorForMouse();
      break;
    case msg::kKeyDown: {
      const int key = static_cast<int>(wParam);
      if (modes.controlPanelOn && key == platform::vk::kEscape) {
        modes.controlPanelOn = 0;
        frameReady = 1;
        break;
      }
      if (key != platform::vk::kSpace) modes.autoRotateOn = 0;
      HandleViewKeyDown(key);
      run.ApplyRates();
      break;
    }
    case msg::kKeyUp:
      HandleViewKeyUp(static_cast<int>(wParam));
      run.ApplyRates();
      break;
    case msg::kChar:
      if (modes.controlPanelOn && wParam == '\r') {
        modes.controlPanelOn = 0;
        frameReady = 1;
      }
      break;
    case msg::kCommand:
      if (Status hr = run.Run(platform::LowWord(wParam)); Failed(hr)) return hr;
      break;
    case msg::kClose:
      // Exit and the window's close button both come here.
      if (!run.MayDiscardPaint({1, 2})) return 0;
      break;
    case msg::kMouseMove:
      mouse.mouseButtons = wParam;
      // A captured drag goes on left of and above the window with negative coordinates.
      mouse.mouseX = platform::PointX(lParam);
      mouse.mouseY = platform::PointY(lParam);
      // The loop is frozen under the Control Panel, so the panel follows the mouse here.
      if (modes.controlPanelOn) run.RedrawPanel();
      if (view.dragging) UpdateDragRotation();
      break;
    case msg::kLButtonDown:
      run.LeftButtonDown(lParam);
      break;
    case msg::kLButtonUp:
      run.LeftButtonUp();
      break;
    case msg::kKillFocus:
    case msg::kEnterMenuLoop:
      // Both are sent, so the welcome screen's own pump never sees them in the queue: they end
      // it like a key press. (A click on the menu bar is no client click; the chosen command,
      // posted, then finds the workshop on plane 1.)
      if (modes.welcomeOn && !introPending) modes.welcomeOn = 0;
      break;
    case msg::kRButtonUp:
      ws->PostMessage(window, msg::kCommand, command::kControlPanel, 0);
      break;
  }
  const intptr_t result = CAppShell::HandleMessage(w, message, wParam, lParam);
  // The panel freezes the loop: a pause, box, focus change or resize that ended while it is
  // shown (the menu loop, a help box, a rebuild) must not start the frames again. What it
  // covered, or a device reset, may have left the back buffer stale: draw the panel once.
  if (modes.controlPanelOn && frameReady) {
    run.RedrawPanel();
    frameReady = 0;
  }
  return result;
}

// Pauses the application while the dialog is open. Without loaded resources no dialog appears, but
// the two Pause calls still balance.
void CDesignApp::ShowHelpBox(int dialogId) {
  Pause(true);
  if (instance.resources) windowSystem()->DialogBox(*instance.resources, dialogId, window);
  Pause(false);
}
