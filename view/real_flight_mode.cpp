// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/real_flight_mode.h"

#include <cmath>
#include <cstdio>

#include "aircraft/assembly.h"
#include "aircraft/scene_lighting.h"
#include "flight/data_sheet.h"
#include "shell/frame_clock.h"
#include "shell/trace.h"
#include "view/camera_lights.h"
#include "view/view_controls.h"

namespace view {
namespace {

// Runs the flight model inside the viewer and draws its field from the pilot's place. The flight
// lives in the view state next to a key of the design it was built from; placing the planes builds
// it when it is missing or the key differs, then copies its poses into the world matrices.
// Stepping moves only the model, so the matrices follow at the next placement. Drawing the scene
// replaces the fixed camera and sets a flag, by which the fixed one is later put back.
constexpr uint32_t kReadoutColour = 0xFFFFFF00;  // the info text's
constexpr float kReadoutBelowInfo = 80;          // under its four lines

// Slots 0 to 2 hold the model numbers, 3 to 11 the size changes and 12 to 17 the position changes.
// Keys are compared exactly, so even a tiny change to one value restarts the flight.
std::array<float, 18> DesignKey(const aircraft::DesignState& d) {
  std::array<float, 18> key{float(d.fuselageModel), float(d.wingModel), float(d.stabModel)};
  for (int i = 0; i < 9; ++i) key[3 + i] = d.partSizeChange[i];
  for (int i = 0; i < 6; ++i) key[12 + i] = d.partPositionChange[i];
  return key;
}

// Used for the shapes given to the flight model and for the drawn groups alike, so what flies
// matches what is seen.
gfx::Matrix GroupMatrix(int plane, PartGroup group, const aircraft::DesignState& d) {
  return assembly::FrameMatrix(assembly::FrameOfGroup(plane, group), d.partSizeChange,
                               d.partPositionChange);
}

std::vector<flight::PartShape> ShapesOf(int plane, const aircraft::PlaneResources& planes,
                                        const aircraft::DesignState& design) {
  std::vector<flight::PartShape> shapes;
  for (int k = 0; k < kPartKindCount; ++k) {
    const PartKind kind = static_cast<PartKind>(k);
    const CPartMesh* mesh = planes.PartMesh(plane, kind);
    // Parts without a mesh are left out. With none loaded the list is empty, and StartRealFlight
    // then gives that plane no model.
    if (!mesh || !mesh->masterMesh) continue;
    shapes.push_back(flight::ShapeOfMesh(kind, *mesh->masterMesh,
                                         GroupMatrix(plane, GroupOf(kind).value, design)));
  }
  return shapes;
}

// Any value other than 2 counts as plane 1, so the result minus one is a valid index into the
// models.
int FollowedPlane(const common::Modes& modes) {
  return modes.currentPlane == 2 ? 2 : 1;
}

// Lift-off, the climb past 10 m and a crash, once each, for the end-to-end tests.
void TraceMilestones(RealFlight& rf, int plane) {
  if (!Tracing() || !rf.models[plane - 1]) return;
  const flight::FlightModel& m = *rf.models[plane - 1];
  const double height = m.state().position.y;
  const double run = (m.state().position.x - kRunwayStartX * flight::kMetresPerUnit);
  // The bits are kept in the flight itself, so a new flight reports afresh. Both planes share
  // them: a lift-off reported for one is not reported again after switching to the other.
  auto once = [&](int bit, bool when, const char* text) {
    if (!when || (rf.milestones & bit)) return;
    rf.milestones |= bit;
    std::fprintf(stderr, "app: real flight %s after %.1f s, %.0f m along the runway\n", text,
                 m.time(), run);
  };
  // The extra metre of height keeps a small hop off the runway from counting as lift-off.
  once(1, !m.onGround() && height > 1.0, "lift-off");
  once(2, height > 10.0, "climbing through 10 m");
  once(4, m.crashed(), "crash");
}

}  // namespace

void ToggleRealFlight(ViewState& view, const common::Modes& modes,
                      const aircraft::DesignState& design, bool flightSimOn) {
  view.realFlightOn = !view.realFlightOn;
  // Dropped in both directions: switched on, the next placement builds a fresh flight; switched
  // off, the null pointer makes stepping, scene and readout return early.
  view.realFlight.reset();
  if (!flightSimOn) return;
  view.flying = 0;
  view.flightAtStart = 1;
  // Back to the constant-speed simulator's start; Real flight places its planes itself.
  if (!view.realFlightOn) SetViewPreset(view, modes, design, true, 5);
}

Status PlaceRealFlight(ViewState& view, const aircraft::DesignState& design,
                       const aircraft::PlaneResources& planes) {
  // A new design (opened, changed or replaced) goes back to the runway.
  if (!view.realFlight || view.realFlightDesign != DesignKey(design)) {
    auto rf = std::make_unique<RealFlight>();
    std::string error;
    // A plane without a wing or fuselage (a part that failed to load) stays where it is.
    if (!StartRealFlight(*rf, ShapesOf(1, planes, design), ShapesOf(2, planes, design), &error))
      *rf = RealFlight{};
    // Stored together with its key even when the start failed, so a design that cannot fly is not
    // rebuilt on each call. The empty flight also discards a plane 1 model made before plane 2
    // failed.
    view.realFlight = std::move(rf);
    view.realFlightDesign = DesignKey(design);
    view.flying = 0;
  }
  const RealFlight& rf = *view.realFlight;
  if (!rf.models[0] && !rf.models[1]) return status::kOk;
  view.fuselageWorld = RealFlightWorld(rf, 1, GroupMatrix(1, PartGroup::Fuselage, design));
  view.wingWorld = RealFlightWorld(rf, 1, GroupMatrix(1, PartGroup::Wing, design));
  view.stabWorld = RealFlightWorld(rf, 1, GroupMatrix(1, PartGroup::Stab, design));
  // Plane 1 is placed as three groups, plane 2 as a whole. If only plane 1 has a model, this
  // matrix becomes the identity.
  view.plane2World = RealFlightWorld(rf, 2, gfx::Matrix::Identity());
  return status::kOk;
}

void StepRealFlight(ViewState& view, const common::Modes& modes, double joystickX, double joystickY,
                    double throttleLever) {
  if (!view.realFlight || !view.flying) return;
  RealFlight& rf = *view.realFlight;
  // Filled by position: pitch, roll, yaw, then the joystick axes. The drag values stay 0, which
  // means no override.
  StickInputs in{view.keyRates.pitchRate, view.keyRates.rollRate, view.keyRates.yawRate, joystickX,
                 joystickY};
  in.throttleLever = throttleLever;
  if (view.dragging) {
    // Drawing the mouse towards you pulls the stick back; to the right rolls right.
    in.dragPitch = -view.dragAxis.x * view.dragAngle;
    // RealFlightControls divides the drag by 0.1: an angle of 0.05 about an axis with y = 1 gives
    // dragRoll -0.05 and aileron -0.5.
    in.dragRoll = -view.dragAxis.y * view.dragAngle;
  }
  rf.controls = RealFlightControls(view.speedLevel, in);
  // The division below must leave no remainder, or flight time would lag: 1000 model steps over 60
  // motion steps would give 16 each, only 960 a second.
  static_assert(flight::kStepsPerSecond % kMotionStepsPerSecond == 0);
  AdvanceRealFlight(rf, flight::kStepsPerSecond / kMotionStepsPerSecond);
  TraceMilestones(rf, FollowedPlane(modes));
}

std::string DesignDataSheet(const aircraft::PlaneResources& planes,
                            const aircraft::DesignState& design) {
  flight::Airframe airframe;
  std::string error;
  // Plane 1 is built with the same default options as for flying, and no running flight is needed.
  if (!flight::BuildAirframe(ShapesOf(1, planes, design), flight::BuildOptions{}, &airframe,
                             &error))
    return "No data sheet: " + error + ".";
  return flight::FormatDataSheet(flight::ComputeDataSheet(airframe));
}

void DrawRealFlightScene(ViewState& view, const common::Modes& modes, gfx::Device* d,
                         gfx::Texture* sky, float width, float height) {
  if (!view.realFlight || height <= 0) return;
  const PilotCamera camera = PilotCameraFor(*view.realFlight, FollowedPlane(modes), width / height);
  d->SetTransform(gfx::kTsView, camera.view);
  d->SetTransform(gfx::kTsProjection, camera.projection);
  view.pilotCameraSet = 1;

  if (modes.backgroundOn && sky) {
    // The sky of the background picture, its clouds drifting as the pilot turns.
    const float yaw = std::atan2(camera.view.m[0][2], camera.view.m[2][2]);
    // u0 stays within 0 to 0.5 and u1 within 0.5 to 1, so the window never leaves the picture. Yaw
    // 0 shows 0.25 to 0.75, a quarter turn towards +x shows 0.5 to 1. Only the upper half is used.
    const float u0 = 0.25f + 0.25f * std::sin(yaw), u1 = u0 + 0.5f, v1 = 0.5f;
    struct SkyVertex {
      float x, y, z, rhw, u, v;
    };
    // With the pilot camera's near plane at 1 and far plane at 2000, this depth lies about 1960
    // units away, beyond the ground's farthest corner at about 1294.
    const float far = 0.99999f;
    const SkyVertex quad[6] = {{0, 0, far, 1, u0, 0},           {width, 0, far, 1, u1, 0},
                               {width, height, far, 1, u1, v1}, {0, 0, far, 1, u0, 0},
                               {width, height, far, 1, u1, v1}, {0, height, far, 1, u0, v1}};
    d->SetTexture(0, sky);
    d->SetVertexShader(gfx::fvf::kScreenTextured);
    d->DrawPrimitiveUP(gfx::kPtTriangleList, 2, quad, sizeof(SkyVertex));
  }

  struct GroundVertex {
    gfx::Vec3 position, normal;
  };
  // Built once on the first draw and kept, as the field does not change. The upward normals are
  // there for the lighting.
  static const std::vector<std::pair<uint32_t, std::vector<GroundVertex>>> field = [] {
    std::vector<std::pair<uint32_t, std::vector<GroundVertex>>> out;
    for (const GroundPatch& p : GroundPatches()) {
      std::vector<GroundVertex> v;
      for (const gfx::Vec3& corner : p.triangles) v.push_back({corner, {0, 1, 0}});
      out.emplace_back(p.colour, std::move(v));
    }
    return out;
  }();
  // Unbinds the sky picture, which would otherwise still be set while the untextured ground is
  // drawn.
  d->SetTexture(0, nullptr);
  d->SetTransform(gfx::kTsWorld, gfx::Matrix::Identity());
  d->SetVertexShader(gfx::fvf::kXyz | gfx::fvf::kNormal);
  for (const auto& [colour, vertices] : field) {
    // Swaps red and blue and drops alpha: the grass 0xFF5E9E42 is passed as 0x429E5E.
    d->SetMaterial(
        MakeMaterialOfColor(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF)));
    d->DrawPrimitiveUP(gfx::kPtTriangleList, uint32_t(vertices.size() / 3), vertices.data(),
                       sizeof(GroundVertex));
  }
}

void RestoreFixedCamera(ViewState& view, gfx::Device* device, float width, float height) {
  // With no height the flag stays set, so a later call can still restore the camera.
  if (!view.pilotCameraSet || height <= 0) return;
  SetFixedCamera(device, width / height);
  view.pilotCameraSet = 0;
}

void DrawRealFlightReadout(const ViewState& view, const common::Modes& modes, CTextFont* font) {
  if (!view.realFlight || !font) return;
  const std::string text =
      RealFlightReadout(*view.realFlight, FollowedPlane(modes), view.speedLevel);
  font->DrawString(2, modes.positionInfoOn ? kReadoutBelowInfo : 0, kReadoutColour, text.c_str(),
                   0);
}

}  // namespace view
