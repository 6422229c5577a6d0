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
    app_.currentPlane = plane;
    ws_->SetWindowText(app_.window, PlaneTitle(plane, app_.planeFile[plane == 2 ? 1 : 0].data(),
                                               app_.flightSimOn != 0));
  }

  void ResetPlacement() {
    app_.lastModelPosition.z = 1.0f;
    app_.PlacePlanes();
  }

  void FinishModeChange() {
    app_.dragEnded = 1;
    app_.UpdateDragRotation();
  }

  void LeaveBoothForTwinView() {
    app_.paintBoothOn = 0;
    app_.twinPosition.x = app_.boothPosition.x;
    app_.twinPosition.y = app_.boothPosition.y;
    app_.boothPosition.z = kTwinDepth;
    app_.twinPosition.z = kTwinDepth;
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
    if (app_.currentPlane == 2) {
      Refuse(kPlane2PartsRefusal);
      return;
    }
    int32_t& field = group == PartGroup::Fuselage ? app_.fuselageModel
                     : group == PartGroup::Wing   ? app_.wingModel
                                                  : app_.stabModel;
    field = model;
    app_.partListPage[static_cast<int>(group)] = PageOf(model);
    BusyRebuild([&] { app_.RebuildGroup(group); });
  }

  void ChangeModel(int model) {
    if (app_.flightSimOn) return;
    if (!app_.designShopOn && ws_->MessageBox(app_.window, kModelChangeQuestion, "  Wingloft Demo",
                                              platform::mb::kOkCancel) != platform::kIdOk)
      return;

    const platform::MenuHandle menu = ws_->GetMenu(app_.window);
    if (const StatusOr<int> old = ModelsMenuCommand(app_.baseModel); old.ok())
      ws_->CheckMenuItem(menu, old.value, false);
    if (const StatusOr<int> item = ModelsMenuCommand(model); item.ok())
      ws_->CheckMenuItem(menu, item.value, true);

    app_.baseModel = app_.fuselageModel = app_.wingModel = app_.stabModel = model;
    app_.partListPage.fill(PageOf(model));

    ws_->SetCursor(app_.waitCursor);
    for (int32_t* flag : {&app_.replaceFuselageOn, &app_.replaceWingOn, &app_.replaceStabOn,
                          &app_.sizeFuselageOn, &app_.sizeWingOn, &app_.sizeStabOn,
                          &app_.positionFuselageOn, &app_.positionWingOn, &app_.positionStabOn})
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
    app_.partSizeChange.fill(0);
    app_.partPositionChange.fill(0);
    app_.ApplyPartSizes();
    app_.appActive = 1;
    app_.Pause(false);
    ws_->SetCursor(app_.arrowCursor);
  }

  void PaintBooth() {
    if (app_.controlPanelOn) return;
    app_.designShopOn = 0;
    Toggle(app_.paintBoothOn);
    if (app_.flightSimOn) {
      SendCommand(command::kFlightSimulator);
      app_.paintBoothOn = 1;
    }
    if (app_.paintBoothOn) {
      if (app_.sideBySideOn) {
        app_.sideBySideOn = 0;
        app_.boothPosition = app_.twinPosition;
      } else {
        app_.boothPosition = app_.modelPosition();
      }
    }
    app_.PlacePlanes();
    FinishModeChange();
  }

  void SideBySide() {
    if (app_.designShopOn || app_.controlPanelOn) return;
    if (Toggle(app_.sideBySideOn)) {
      if (app_.flightSimOn) {
        app_.PlacePlanes();
        return;
      }
      if (app_.paintBoothOn) {
        LeaveBoothForTwinView();
      } else {
        gfx::Vec3 p = app_.modelPosition();
        app_.twinPosition.x = p.x;
        app_.twinPosition.y = p.y;
        p.z = kTwinDepth;
        app_.setModelPosition(p);
        app_.twinPosition.z = kTwinDepth;
      }
      app_.PlacePlanes();
    } else {
      ResetPlacement();
    }
    FinishModeChange();
  }

  void FlightSimulator() {
    const bool entering = Toggle(app_.flightSimOn);
    app_.autoRotateOn = 0;
    const int select = app_.currentPlane == 1 ? command::kPlane1 : command::kPlane2;
    if (entering) {
      app_.designShopOn = 0;
      app_.paintBoothOn = 0;
      app_.viewButtonsOn = 0;
      app_.flightAtStart = 1;
      app_.SetViewPreset(5);
    } else {
      app_.flying = 0;
      app_.designShopOn = 0;
      app_.paintBoothOn = 0;
      app_.sideBySideOn = 0;
      app_.viewButtonsOn = 1;
      app_.SetViewPreset(4);
      ResetPlacement();
    }
    SendCommand(select);
    FinishModeChange();
  }

  void DesignWorkshop() {
    if (app_.controlPanelOn) return;
    if (app_.flightSimOn) {
      SendCommand(command::kFlightSimulator);
      app_.paintBoothOn = 1;
    }
    if (!Toggle(app_.designShopOn)) {
      ResetPlacement();
      return;
    }
    app_.flightSimOn = 0;
    app_.paintBoothOn = 0;
    SelectPlane(1);
    if (app_.autoRotateOn) {
      app_.autoRotateOn = 0;
      app_.SetViewPreset(4);
    }
    app_.sideBySideOn = 0;
  }

  void ReloadBitmaps() {
    if (app_.flightSimOn || app_.designShopOn || app_.controlPanelOn) return;
    app_.frameReady = 0;
    const int answer = ws_->MessageBox(app_.window, "Reload all bitmaps ?", "Wingloft",
                                       platform::mb::kOkCancel | platform::mb::kIconQuestion);
    app_.frameReady = 1;
    if (answer != platform::kIdOk) return;
    app_.RenderOneFrame();
    // During the welcome screen no plane is selected yet; there is nothing to reload.
    const bool planeSelected = app_.currentPlane == 1 || app_.currentPlane == 2;
    if (!planeSelected || Failed(app_.LoadPlaneSurfaces(app_.currentPlane)))
      ws_->MessageBox(platform::WindowHandle::None, "Reload Bitmaps Failed.", nullptr,
                      platform::mb::kOk);
    app_.PaintAt(0, false);
  }

  void AircraftFile(bool save) {
    if (app_.controlPanelOn) return;
    app_.flying = 0;
    if (app_.currentPlane == 2) {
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

  void SpeedStep(int step) {
    app_.speedLevel += step;
    app_.UpdateFlightSpeed();
    if (app_.controlPanelOn) RedrawPanel();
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
        if (!a.designShopOn && !a.controlPanelOn && a.backgroundAvailable) Toggle(a.backgroundOn);
        break;
      case command::kButtons:
        if (!a.designShopOn && !a.controlPanelOn && !a.flightSimOn) Toggle(a.viewButtonsOn);
        break;
      case command::kPaintBooth:
        PaintBooth();
        break;
      case command::kNext:
        if (a.paintBoothOn) a.currentSurface = (a.currentSurface + 1) % kSurfaceCount;
        break;
      case command::kChooseColor:
        if (a.paintBoothOn) {
          a.frameReady = 0;
          a.ChoosePaintColor();
          a.frameReady = 1;
        }
        break;
      case command::kPrevious:
        if (a.paintBoothOn)
          a.currentSurface = (a.currentSurface + kSurfaceCount - 1) % kSurfaceCount;
        break;
      case command::kRotate:
        if (a.flightSimOn || a.designShopOn || a.controlPanelOn) break;
        if (!Toggle(a.autoRotateOn)) FinishModeChange();
        break;
      case command::kUndo:
        if (a.paintBoothOn)
          if (Status hr = a.UndoPaint(); Failed(hr)) return hr;
        break;
      case command::kDemoHelp:
        a.ShowHelpBox(resource_id::kDemoHelpDialog);
        break;
      case command::kControlPanel:
        if (Toggle(a.controlPanelOn)) {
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
        if (!a.designShopOn) SelectPlane(1);
        break;
      case command::kPlane2:
        if (!a.designShopOn) SelectPlane(2);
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
        a.canopyOpaque = 0;
        break;
      case command::kCanopyOpaque:
        a.canopyOpaque = 1;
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
    }
    return status::kOk;
  }

  void LeftButtonDown(intptr_t lParam) {
    CDesignApp& a = app_;
    a.mouseX = platform::PointX(lParam);
    a.mouseY = platform::PointY(lParam);
    if (a.controlPanelOn) {
      a.HandleControlPanelClick();
      return;
    }
    bool offerToPanels = true;
    if (a.designShopOn) {
      if (a.HandleWorkshopClick()) return;
      // A workshop click that no control took turns the model.
      offerToPanels = !a.designShopOn;
    }
    if (offerToPanels && !a.flightSimOn) {
      if (a.HandlePaintBoothClick()) return;
      if (a.HandleViewButtonClick()) return;
    }
    if (a.dragging) return;
    a.dragging = 1;
    a.dragLastX = a.mouseX;
    a.dragLastY = a.mouseY;
    ws_->SetCapture(a.window);
    ws_->ShowCursor(false);
    a.autoRotateOn = 0;
    a.UpdateDragRotation();
  }

  void LeftButtonUp() {
    CDesignApp& a = app_;
    if (a.keyHeld) {
      // A view button held a simulated arrow key: let it go, with its modifiers.
      ws_->SendMessage(a.window, platform::msg::kKeyUp, static_cast<uintptr_t>(a.heldKey), 0);
      ws_->SendMessage(a.window, platform::msg::kKeyUp, platform::vk::kControl, 0);
      ws_->SendMessage(a.window, platform::msg::kKeyUp, platform::vk::kShift, 0);
      a.keyHeld = 0;
      return;
    }
    if (a.dragging) {
      a.dragEnded = 1;
      ws_->ReleaseCapture();
      ws_->ShowCursor(true);
    }
    a.UpdateDragRotation();
  }

  void SetCursorForMouse() {
    const CDesignApp& a = app_;
    // The request comes before its move is handled, so mouseX/mouseY are one move behind.
    const platform::Point at = ws_->ScreenToClient(a.window, ws_->GetCursorPos());
    const bool painting = a.paintBoothOn && !a.controlPanelOn && !a.designShopOn &&
                          InPaintArea(at.x, at.y, static_cast<int>(a.backBufferDesc.width),
                                      static_cast<int>(a.backBufferDesc.height));
    ws_->SetCursor(painting ? a.paintCursor : a.arrowCursor);
  }

  void ApplyRates() {
    if (app_.flying)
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
      if (controlPanelOn && key == platform::vk::kEscape) {
        controlPanelOn = 0;
        frameReady = 1;
        break;
      }
      if (key != platform::vk::kSpace) autoRotateOn = 0;
      HandleViewKeyDown(key);
      run.ApplyRates();
      break;
    }
    case msg::kKeyUp:
      HandleViewKeyUp(static_cast<int>(wParam));
      run.ApplyRates();
      break;
    case msg::kChar:
      if (controlPanelOn && wParam == '\r') {
        controlPanelOn = 0;
        frameReady = 1;
      }
      break;
    case msg::kCommand:
      if (Status hr = run.Run(platform::LowWord(wParam)); Failed(hr)) return hr;
      break;
    case msg::kMouseMove:
      mouseButtons = wParam;
      // A captured drag goes on left of and above the window with negative coordinates.
      mouseX = platform::PointX(lParam);
      mouseY = platform::PointY(lParam);
      // The loop is frozen under the Control Panel, so the panel follows the mouse here.
      if (controlPanelOn) run.RedrawPanel();
      if (dragging) UpdateDragRotation();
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
      if (welcomeOn && !introPending) welcomeOn = 0;
      break;
    case msg::kRButtonUp:
      ws->PostMessage(window, msg::kCommand, command::kControlPanel, 0);
      break;
  }
  const intptr_t result = CAppShell::HandleMessage(w, message, wParam, lParam);
  // The panel freezes the loop: a pause, box, focus change or resize that ended while it is
  // shown (the menu loop, a help box, a rebuild) must not start the frames again. What it
  // covered, or a device reset, may have left the back buffer stale: draw the panel once.
  if (controlPanelOn && frameReady) {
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
