// CDesignApp's message handling: commands, keys and the mouse, then the shell's handler.
#include "app/commands.h"

#include <string>

#include "app/design_app.h"
#include "common/ids.h"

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
constexpr const char* kFlightSuffix = "  -  R/C Flight Simulator ";
constexpr float kTwinDepth = 5.1f;

int Toggle(int32_t& flag) {
  flag = flag ? 0 : 1;
  return flag;
}

int PageOf(int model) {
  return model <= 4 ? 1 : 2;
}

}  // namespace

bool InPaintArea(int x, int y, int width, int height) {
  const int halfH = height / 2;
  return x >= width - 300 && x < width - 44 && y >= halfH - 160 && y < halfH + 96;
}

std::string PlaneTitle(int plane, const char* planeFile, bool flightSim) {
  std::string title = plane == 2 ? "Wingloft - Plane #2  " : "Wingloft - Plane #1  ";
  title += planeFile;
  if (flightSim) title += kFlightSuffix;
  return title;
}

namespace {

// Everything the command handler needs that is not a field: the sequences several commands
// share.
class CommandRunner {
 public:
  explicit CommandRunner(CDesignApp& app) : app_(app), ws_(app.windowSystem()) {}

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

  void Refuse(const char* text) {
    app_.frameReady = 0;
    ws_->MessageBox(app_.window, text, "Wingloft", platform::mb::kOk);
    app_.frameReady = 1;
  }

  // Mesh rebuilds take a while: no frame may be drawn from half-built meshes.
  template <class Work>
  void BusyRebuild(Work work) {
    ws_->SetCursor(app_.waitCursor);
    app_.RenderOneFrame();
    app_.Pause(true);
    app_.appActive = 0;
    work();
    app_.appActive = 1;
    app_.Pause(false);
    ws_->SetCursor(app_.arrowCursor);
  }

  void ReplacePart(PartGroup group, int model) {
    if (app_.modes.currentPlane == 2) {
      Refuse(kPlane2PartsRefusal);
      return;
    }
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
    if (app_.modes.controlPanelOn) return;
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
    if (app_.modes.designShopOn || app_.modes.controlPanelOn) return;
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
    if (app_.modes.controlPanelOn) return;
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
    if (app_.flightSimOn || app_.modes.designShopOn || app_.modes.controlPanelOn) return;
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
    if (app_.modes.controlPanelOn) return;
    app_.view.flying = 0;
    if (app_.modes.currentPlane == 2) {
      Refuse(kPlane2FilesRefusal);
      return;
    }
    app_.Pause(true);
    if (save)
      app_.SaveAircraftFile();
    else
      app_.OpenAircraftFile();
    app_.Pause(false);
  }

  // Either plane, as it is drawn: the motion stops while the dialog is up.
  void ExportModelFile() {
    if (app_.modes.controlPanelOn) return;
    app_.view.flying = 0;
    app_.Pause(true);
    app_.ExportModel();
    app_.Pause(false);
  }

  void SpeedStep(int step) {
    app_.view.speedLevel += step;
    app_.UpdateFlightSpeed();
    if (app_.modes.controlPanelOn) RedrawPanel();
  }

  void RedrawPanel() {
    if (!app_.device) return;
    app_.DrawFrame();
    app_.device->Present();
  }

  // Returns a failure only when Undo's surface copy failed (the message then ends here).
  Status Run(int id) {
    CDesignApp& a = app_;
    if (const std::optional<ReplaceTarget> part = ReplaceTargetOfCommand(id)) {
      ReplacePart(part->group, part->model);
      return status::kOk;
    }
    if (const std::optional<int> model = ModelOfModelsCommand(id)) {
      ChangeModel(*model);
      return status::kOk;
    }
    switch (id) {
      case command::kBackground:
        if (!a.modes.designShopOn && !a.modes.controlPanelOn && a.modes.backgroundAvailable)
          Toggle(a.modes.backgroundOn);
        break;
      case command::kButtons:
        if (!a.modes.designShopOn && !a.modes.controlPanelOn && !a.flightSimOn)
          Toggle(a.modes.viewButtonsOn);
        break;
      case command::kPaintBooth:
        PaintBooth();
        break;
      case command::kNext:
        if (a.modes.paintBoothOn)
          a.paint.currentSurface = (a.paint.currentSurface + 1) % kSurfaceCount;
        break;
      case command::kChooseColor:
        if (a.modes.paintBoothOn) {
          a.frameReady = 0;
          a.ChoosePaintColor();
          a.frameReady = 1;
        }
        break;
      case command::kPrevious:
        if (a.modes.paintBoothOn)
          a.paint.currentSurface = (a.paint.currentSurface + kSurfaceCount - 1) % kSurfaceCount;
        break;
      case command::kRotate:
        if (a.flightSimOn || a.modes.designShopOn || a.modes.controlPanelOn) break;
        if (!Toggle(a.modes.autoRotateOn)) FinishModeChange();
        break;
      case command::kUndo:
        if (a.modes.paintBoothOn)
          if (Status hr = a.UndoPaint(); Failed(hr)) return hr;
        break;
      case command::kDemoHelp:
        a.ShowHelpBox(resource_id::kDemoHelpDialog);
        break;
      case command::kControlPanel:
        if (Toggle(a.modes.controlPanelOn)) {
          a.RenderOneFrame();
          a.frameReady = 0;
        } else {
          a.frameReady = 1;
        }
        break;
      case command::kReloadBitmaps:
        ReloadBitmaps();
        break;
      case command::kSideBySide:
        SideBySide();
        break;
      case command::kFlightSimulator:
        FlightSimulator();
        break;
      case command::kPlane1:
        if (!a.modes.designShopOn) SelectPlane(1);
        break;
      case command::kPlane2:
        if (!a.modes.designShopOn) SelectPlane(2);
        break;
      case command::kSideView:
        if (!a.flightSimOn) a.SetViewPreset(2);
        break;
      case command::kTopView:
        if (!a.flightSimOn) a.SetViewPreset(1);
        break;
      case command::kBottomView:
        if (!a.flightSimOn) a.SetViewPreset(3);
        break;
      case command::kResetView:
        if (!a.flightSimOn) a.SetViewPreset(4);
        break;
      case command::kSpeedUp:
        SpeedStep(1);
        break;
      case command::kSpeedDown:
        SpeedStep(-1);
        break;
      case command::kCanopyTransparent:
        a.view.canopyOpaque = 0;
        break;
      case command::kCanopyOpaque:
        a.view.canopyOpaque = 1;
        break;
      case command::kDesignWorkshop:
        DesignWorkshop();
        break;
      case command::kWorkshopHelp:
        a.ShowHelpBox(resource_id::kWorkshopHelpDialog);
        break;
      case command::kOpenAircraftFile:
        AircraftFile(false);
        break;
      case command::kSaveAircraftFile:
        AircraftFile(true);
        break;
      case command::kExportModel:
        ExportModelFile();
        break;
    }
    return status::kOk;
  }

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

}  // namespace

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

void CDesignApp::ShowHelpBox(int dialogId) {
  Pause(true);
  if (instance.resources) windowSystem()->DialogBox(*instance.resources, dialogId, window);
  Pause(false);
}
