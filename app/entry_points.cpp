// SPDX-License-Identifier: GPL-3.0-or-later
// CDesignApp's operations: each hands its subsystem the records it works on and the shell.
// Where one operation spans subsystems (opening a design, applying sizes, loading the device
// resources), the composition is here, so no subsystem reaches into another.
#include <malloc.h>

#include <cstdio>

#include "aircraft/aircraft_file_io.h"
#include "aircraft/plane_loading.h"
#include "app/design_app.h"
#include "app/export_model.h"
#include "assets/art_file.h"
#include "paint/paint_at.h"
#include "paint/paint_booth.h"
#include "view/camera_lights.h"
#include "view/control_panel.h"
#include "view/flight.h"
#include "view/real_flight_mode.h"
#include "view/view_buttons.h"
#include "view/view_controls.h"
#include "workshop/workshop_actions.h"
#include "workshop/workshop_screen.h"

namespace {

constexpr uint32_t kLoadClearColor = 0xFF50689F;
constexpr const char* kPlane1Title = "Wingloft - Plane #1  Default.akf";

// A load decodes the meshes and bitmaps it takes from the art file into memory of its own;
// the file's pages it read are not kept after it.
Status ReleasingArt(Status loaded) {
  // The argument is evaluated before this body runs, so in ReleasingArt(Load(...)) the load has
  // already finished. The pages are released whether it succeeded or failed, and its status passes
  // through unchanged.
  assets::ReleaseArtPages();
  return loaded;
}

}  // namespace

// --- Assembly and drawing ------------------------------------------------------------------

Status CDesignApp::LoadDeviceResources() {
  // The welcome art is loaded for every device, ahead of the choice below, so a failure here ends
  // the load before any plane is touched.
  if (Status hr = LoadWelcomeResources(); Failed(hr)) return hr;
  // Only the very first device waits: a later one (a reset, another device) loads it all.
  if (loadAfterFirstFrame && introPending && framesDrawn() == 0) {
    // Returning kOk with this flag set means the planes, interface art and background are still
    // owed. LoadRemainingResources clears it.
    remainingResourcesPending_ = true;
    return status::kOk;
  }
  return LoadRemainingResources();
}

Status CDesignApp::LoadWelcomeResources() {
  gfx::Device* dev = device.get();
  if (!dev || !windowSystem()) return status::kFail;
  // The font can be null after a failed allocation; the load then goes on without text. A font
  // that exists but cannot make its glyph texture fails the load.
  if (textFont)
    if (Status hr = textFont->CreateGlyphTexture(dev); Failed(hr)) return hr;
  // Fills the target with one plain colour and sets depth to 1.0, the far end of the range, before
  // the slower decoding starts.
  dev->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kLoadClearColor, 1.0f, 0);
  // The title and the model's check mark say what the rest loads, from the first frame on.
  platform::WindowSystem* ws = windowSystem();
  ws->SetWindowText(window, kPlane1Title);
  // Without a menu command for model 1 the check mark is simply skipped; that is not a load
  // failure.
  if (const StatusOr<int> item = ModelsMenuCommand(1); item.ok())
    ws->CheckMenuItem(ws->GetMenu(window), item.value, true);
  return ReleasingArt(common::LoadWelcomeArt(art, dev, instance.resources));
}

Status CDesignApp::LoadRemainingResources() {
  // Cleared before any work, so a load that fails below is not left pending and tried again
  // through the flag.
  remainingResourcesPending_ = false;
  gfx::Device* dev = device.get();
  if (!dev) return status::kFail;
  // The interface art is tried only when the planes loaded, so hr holds the first error. On
  // failure the pages are still released, but the background and the start placement are skipped.
  Status hr = aircraft::LoadPlanes(planes, design, *this);
  if (Succeeded(hr)) hr = common::LoadInterfaceArt(art, dev, instance.resources);
  if (Failed(hr)) return ReleasingArt(hr);
  // The background has no say in the result: nothing is read back from this call, and the load
  // goes on to kOk.
  common::LoadBackground(art, modes, *this);
  assets::ReleaseArtPages();
  // Start-up frees what it used once (the decoding, the GL driver's probe) in several threads'
  // heaps, which keep freed memory for later allocations; give it back once all is loaded.
  malloc_trim(0);
  // Runs at the end of every complete load, not just the first, so a later device that reloads
  // everything also begins from the start placement.
  view::StartPlacement(view);
  return status::kOk;
}

Status CDesignApp::LoadGroup(int plane, PartGroup group) {
  return ReleasingArt(aircraft::LoadGroup(planes, design, *this, plane, group));
}
Status CDesignApp::RebuildGroup(PartGroup group) {
  return ReleasingArt(aircraft::RebuildGroup(planes, design, *this, group));
}
Status CDesignApp::RebuildPlane(int plane) {
  return ReleasingArt(aircraft::RebuildPlane(planes, design, *this, plane));
}
void CDesignApp::DestroyGroup(int plane, PartGroup group) {
  aircraft::DestroyGroup(planes, plane, group);
}
// All four world matrices are passed whichever plane is drawn. Their order matters: fuselage,
// wing, stabiliser, then plane 2. The result is the constant 1 and says nothing about the drawing.
int CDesignApp::DrawPlane(int plane) {
  aircraft::DrawPlane(planes, device.get(), plane, view.canopyOpaque != 0,
                      {view.fuselageWorld, view.wingWorld, view.stabWorld, view.plane2World});
  return 1;
}

// --- Paint surfaces ------------------------------------------------------------------------

Status CDesignApp::LoadSurfaceImage(int bitmapId, gfx::TexturePtr* out) {
  return aircraft::LoadSurfaceImage(device.get(), instance.resources, bitmapId, out);
}
Status CDesignApp::LoadPlaneSurfaces(int plane) {
  return ReleasingArt(aircraft::LoadPlaneSurfaces(planes, design, *this, plane));
}
Status CDesignApp::CopySurfaceToModel(int plane, int surface) {
  return aircraft::CopySurfaceToModel(planes, plane, surface);
}
Status CDesignApp::LoadInterfaceBitmap(int bitmapId, gfx::TexturePtr* out) {
  return common::LoadInterfaceBitmap(device.get(), instance.resources, bitmapId, out);
}

// --- Aircraft file -------------------------------------------------------------------------

int CDesignApp::OpenAircraftFile() {
  // Opening works on plane 1. This is set before the dialog, so plane 1 stays current even when no
  // file is chosen.
  modes.currentPlane = 1;
  std::string path, fileTitle;
  // A filled optional means there is no file to open, and its value is what this operation
  // returns. An empty one means path and fileTitle are to be used.
  if (const std::optional<int> noFile = aircraft::AskFileToOpen(*this, &path, &fileTitle))
    return *noFile;
  return OpenAircraftFileAt(path, fileTitle);
}

int CDesignApp::OpenAircraftFileAt(const std::string& path, const std::string& fileTitle) {
  // Repeated here because OpenStartupDesign enters at this point without passing through
  // OpenAircraftFile.
  modes.currentPlane = 1;
  // A failed read returns 0 before the view, the shown file name or the workshop is updated.
  if (!aircraft::ReadDesign(planes, design, *this, path)) return 0;
  // The shape shown in the view the planes are in now.
  view::ReapplyDesign(view, modes, design, [this] { ApplyPartSizes(); });
  aircraft::ShowDesignFile(design, *this, fileTitle);
  if (modes.designShopOn) workshop::ShowOpenedDesign(workshop);
  return 1;
}

int CDesignApp::ExportModel() {
  // Any value but 2 exports plane 1. The current plane 0 of the intro therefore becomes 1, which
  // keeps the index plane - 1 in the exporter within range.
  const int plane = modes.currentPlane == 2 ? 2 : 1;
  return app_export::ExportModel(planes, design, plane, view.canopyOpaque != 0, *this);
}

int CDesignApp::SaveAircraftFile() {
  modes.currentPlane = 1;
  return aircraft::SaveDesign(design, modes, *this);
}

void CDesignApp::OpenStartupDesign() {
  if (startupDesign.empty()) return;
  const std::string path = std::move(startupDesign);
  // A moved-from string has an unspecified value, so it is cleared explicitly. A second call then
  // finds it empty and returns at once.
  startupDesign.clear();
  const size_t slash = path.rfind('/');
  // As the Open command does around its dialog.
  view.flying = 0;
  Pause(true);
  // The title is what follows the last slash: "/models/a.akf" gives "a.akf", and a path without a
  // slash is used whole. The result is not examined, so Pause(false) follows a failed open as well
  // and the two Pause calls stay paired.
  OpenAircraftFileAt(path, slash == std::string::npos ? path : path.substr(slash + 1));
  Pause(false);
}

// --- Flood fill and undo -------------------------------------------------------------------

Status CDesignApp::PaintAt(int surface, bool paintFlag) {
  return paint::PaintAt(paint, planes, mouse, *this, modes.currentPlane, surface, paintFlag);
}
uint32_t CDesignApp::ReadFillPixel(int x, int y) const {
  return paint::ReadFillPixel(paint, x, y);
}
void CDesignApp::WriteFillPixel(int x, int y, uint32_t value) {
  paint::WriteFillPixel(paint, x, y, value);
}
platform::ColorRef CDesignApp::ReadSwatchColor(int x, int y) const {
  return paint::ReadSwatchColor(paint, x, y);
}
void CDesignApp::PaintSwatches() {
  paint::PaintSwatches(paint, planes, mouse, *this, modes.currentPlane);
}
void CDesignApp::SyncSwatchColors() {
  paint::SyncSwatchColors(paint, planes, modes.currentPlane);
}
void CDesignApp::UndoSwatchColors() {
  paint::UndoSwatchColors(paint, planes, modes.currentPlane);
}
Status CDesignApp::UndoPaint() {
  return paint::UndoPaint(paint, planes, device.get(), modes.currentPlane);
}
Status CDesignApp::RedoPaint() {
  return paint::RedoPaint(paint, planes, device.get(), modes.currentPlane);
}

// --- Paint Booth panel ---------------------------------------------------------------------

Status CDesignApp::DrawPaintBooth() {
  return paint::DrawPaintBooth(paint, planes, art, *this, modes.currentPlane, textFont.get());
}
bool CDesignApp::DrawScreenQuad(gfx::Texture* texture, float left, float top, float right,
                                float bottom, uint32_t colour, float depth) {
  return paint::DrawScreenQuad(device.get(), texture, left, top, right, bottom, colour, depth);
}
bool CDesignApp::HandlePaintBoothClick() {
  return paint::HandlePaintBoothClick(paint, planes, modes, mouse, *this);
}
bool CDesignApp::ChoosePaintColor() {
  return paint::ChoosePaintColor(paint, *this);
}

// --- Design Workshop -----------------------------------------------------------------------

Status CDesignApp::RenderDesignShop() {
  // The preview is handed over as a callback, since drawing it needs the view's matrices and the
  // plane meshes, which the workshop screen is not given.
  return workshop::RenderDesignShop(workshop, design, mouse, art, textFont.get(), *this,
                                    [this] { DrawWorkshopPreview(); });
}
void CDesignApp::DrawWorkshopPreview() {
  // The preview works on the view's own fuselage, wing and stabiliser matrices, passed by address.
  // It must come before DrawPlane, which reads the same three. The preview shows plane 1 whatever
  // the current plane is.
  workshop::PlacePreview({&view.fuselageWorld, &view.wingWorld, &view.stabWorld},
                         design.partPositionChange);
  DrawPlane(1);
}
bool CDesignApp::HandleWorkshopClick() {
  // The two callbacks are told apart only by position: sizes first, positions second. Swapping
  // them would run the wrong update.
  return workshop::HandleWorkshopClick(
      workshop, modes, design, mouse, *this,
      {[this] { ApplyPartSizes(); }, [this] { ApplyPartPositions(); }});
}
void CDesignApp::ApplyPartSizes() {
  // The scales are stored in the view record first, because SetViewPreset then works on that same
  // record and should find the new sizes there.
  view::SetGroupScales(view, design.partSizeChange);
  SetViewPreset(workshop::PresetForSizes(workshop, modes));
}
void CDesignApp::ApplyPartPositions() {
  SetViewPreset(workshop::PresetForPositions(workshop));
}

// --- Camera, lights, view controls and flight ----------------------------------------------

Status CDesignApp::RestoreViewObjects() {
  return view::RestoreViewObjects(view, planes, art, textFont.get(), *this);
}
Status CDesignApp::StepMotion() {
  // Real flight takes the whole step, with the joystick and throttle as its input. It returns
  // early, so neither the ordinary motion nor the distance limits below apply to it.
  if (view::RealFlightActive(view, flightSimOn != 0)) {
    view::StepRealFlight(view, modes, joystickX, joystickY, joystickThrottle);
    return status::kOk;
  }
  const Status hr = view::StepMotion(view, modes, design);
  // The limits need the planes' sizes only while a plane moves nearer or farther.
  if (view.keyRates.moveRateZ != 0 && !view.flying) {
    // Gives a plane's radius if it is on screen, otherwise nothing. With plane 1 current and side
    // by side off, shown(1) is a radius and shown(2) is empty; with side by side on, both are
    // radii.
    auto shown = [&](int plane) -> std::optional<float> {
      if (modes.currentPlane != plane && !modes.sideBySideOn) return std::nullopt;
      return aircraft::PlaneRadius(planes, plane, design.partSizeChange, design.partPositionChange);
    };
    // Called after the motion step, so the limit acts on the distance just reached and not on the
    // one before it.
    view::KeepWithinDistance(view, shown(1), shown(2), static_cast<int>(backBufferDesc.height));
  }
  return hr;
}
Status CDesignApp::AdvanceFrame() {
  if (view::RealFlightActive(view, flightSimOn != 0)) {
    // The aircraft is placed before the view advances, so the frame uses the position from the
    // latest step. If placing fails, the advance is skipped and the error returned.
    if (Status hr = view::PlaceRealFlight(view, design, planes); Failed(hr)) return hr;
  }
  return view::AdvanceFrame(view);
}
bool CDesignApp::Moving() const {
  return view::Moving(view, modes);
}
bool CDesignApp::RefreshedEverySecond() const {
  return modes.positionInfoOn != 0;  // the frame-rate line
}
void CDesignApp::HandleViewKeyDown(int key) {
  view::HandleViewKeyDown(view, *this, key);
}
void CDesignApp::HandleViewKeyUp(int key) {
  view::HandleViewKeyUp(view, modes, key);
}
void CDesignApp::ApplyViewRates() {
  view::ApplyViewRates(view);
}
void CDesignApp::UpdateDragRotation() {
  view::UpdateDragRotation(view, mouse);
}
void CDesignApp::SetViewPreset(int preset) {
  view::SetViewPreset(view, modes, design, flightSimOn != 0, preset);
}
void CDesignApp::PlacePlanes() {
  view::PlacePlanes(view, modes, design, flightSimOn != 0);
}
void CDesignApp::ApplyJoystick() {
  // The throttle is not passed on here; StepMotion hands it to real flight.
  view::ApplyJoystick(view, joystickX, joystickY);
}
void CDesignApp::FlightStep() {
  view::FlightStep(view, modes, design);
}
void CDesignApp::ApplyFlightRates() {
  view::ApplyFlightRates(view);
}
void CDesignApp::UpdateFlightSpeed() {
  view::UpdateFlightSpeed(view);
}

// --- Control Panel and view button strip ---------------------------------------------------

Status CDesignApp::RenderControlPanel() {
  return view::RenderControlPanel(view, modes, mouse, art, textFont.get(), *this);
}
bool CDesignApp::HandleControlPanelClick() {
  return view::HandleControlPanelClick(view, modes, mouse, design, *this);
}
Status CDesignApp::DrawViewButtons() {
  return view::DrawViewButtons(modes, art, *this);
}
bool CDesignApp::HandleViewButtonClick() {
  return view::HandleViewButtonClick(view, modes, mouse, design, *this);
}
