// SPDX-License-Identifier: GPL-3.0-or-later
// Turning and placing the planes outside the flight simulator.
#include "view/view_controls.h"

#include <algorithm>
#include <numbers>

#include "aircraft/assembly.h"
#include "common/ids.h"
#include "shell/graphics/matrix.h"
#include "view/flight.h"
#include "view/view_rules.h"

namespace {

using gfx::Matrix;
using gfx::Vec3;

// Builds and updates the world matrices of plane 1's three part groups and of plane 2. Keys and
// mouse drags become a step made of toPivot, stepRotation and fromPivot, which StepMotion
// multiplies onto the matrices outside flight. Key handlers change only the rates; ApplyViewRates
// has to run before a new rate moves anything. Presets, placement and an opened design instead
// rebuild the matrices from the part offsets. Vectors are rows here, so the leftmost matrix of a
// product acts first.
Matrix Translation(const Vec3& v) {
  return gfx::D3DXMatrixTranslation(v.x, v.y, v.z);
}

Matrix Rotation(const view::YawPitchRoll& a) {
  return gfx::D3DXMatrixRotationYawPitchRoll(a.yaw, a.pitch, a.roll);
}

// Returns a pointer into the given rates, so callers change the field in place. A value outside
// the enumeration falls back to the roll rate.
double* RateOf(view::KeyRates& rates, view::Rate rate) {
  switch (rate) {
    case view::Rate::MoveX:
      return &rates.moveRateX;
    case view::Rate::MoveY:
      return &rates.moveRateY;
    case view::Rate::MoveZ:
      return &rates.moveRateZ;
    case view::Rate::Pitch:
      return &rates.pitchRate;
    case view::Rate::Yaw:
      return &rates.yawRate;
    case view::Rate::Roll:
      return &rates.rollRate;
  }
  return &rates.rollRate;
}

// G := G * Translation(-translation row of G): the group keeps only its rotation and size.
void StripTranslation(Matrix* g) {
  *g = *g * Translation(Vec3{} - g->Translation());
}

// The whole design faces the camera nose first, upright: yaw 0, pitch pi/2, roll pi.
Matrix StartRotation(const Vec3& position) {
  // The rotation has no translation of its own, so setting the position afterwards places the
  // plane exactly there, unaffected by the turn.
  Matrix m = gfx::D3DXMatrixRotationYawPitchRoll(0, std::numbers::pi_v<float> / 2,
                                                 std::numbers::pi_v<float>);
  m.SetTranslation(position);
  return m;
}

}  // namespace

namespace view {

// Plane 1's groups all turn about the same pivot, modelPosition, which keeps wing and stab in
// place relative to the fuselage. Plane 2 turns about its own.
Status StepMotion(ViewState& view, const common::Modes& modes,
                  const aircraft::DesignState& design) {
  if (view.flying) FlightStep(view, modes, design);
  // Auto-rotate rewrites pivots and rotation on each step, so it overrides any turn or move left
  // by keys or a drag. At 0.004 radians a step, a full turn takes about 1571 steps.
  if (modes.autoRotateOn && !view.flying) {
    view.toPivot1 = Translation(Vec3{} - view.modelPosition());
    view.fromPivot1 = Translation(view.modelPosition());
    view.toPivot2 = Translation(Vec3{} - view.plane2Position());
    view.fromPivot2 = Translation(view.plane2Position());
    view.stepRotation = gfx::D3DXMatrixRotationY(0.004f);
  }
  if (!view.flying) {
    view.fuselageWorld = view.fuselageWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
    view.wingWorld = view.wingWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
    view.stabWorld = view.stabWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
    view.plane2World = view.plane2World * view.toPivot2 * view.stepRotation * view.fromPivot2;
  }
  return status::kOk;
}

Status AdvanceFrame(ViewState& view) {
  view.lastModelPosition = view.modelPosition();
  // Row 2 of the matrix is the fuselage's own z axis in world space. It carries the group's scale
  // too, so its length need not be 1.
  view.viewDirection = {view.fuselageWorld.m[2][0], view.fuselageWorld.m[2][1],
                        view.fuselageWorld.m[2][2]};
  return status::kOk;
}

bool Moving(const ViewState& view, const common::Modes& modes) {
  if (view.flying || modes.autoRotateOn || view.dragging) return true;
  // The step turns or moves a plane (held keys, a view button, a turn left running).
  const Matrix identity = Matrix::Identity();
  // The whole product is compared, not just the rotation, because a pure move sits in fromPivot
  // alone. With no turn and no move the two translations cancel exactly, so the exact comparison
  // holds.
  return !(view.toPivot1 * view.stepRotation * view.fromPivot1 == identity) ||
         !(view.toPivot2 * view.stepRotation * view.fromPivot2 == identity);
}

void HandleViewKeyDown(ViewState& view, CAppShell& shell, int key) {
  namespace vk = platform::vk;
  switch (key) {
    case vk::kShift:
      view.shiftDown = 1;
      return;
    case vk::kControl:
      view.controlDown = 1;
      return;
    case vk::kEscape:
      if (shell.flightSimOn) {
        // The command finds the mode off and switches it on again: back at the start.
        shell.flightSimOn = 0;
        view.flying = 0;
        view.realFlight.reset();  // Real flight starts again on the runway
        shell.windowSystem()->PostMessage(shell.window, platform::msg::kCommand,
                                          command::kFlightSimulator, 0);
      }
      return;
    case vk::kSpace:
      if (shell.flightSimOn) {
        view.flightAtStart = 0;
        view.flying = !view.flying;
        // The pivots follow the plane to where it is now; with the old ones, a leftover rotation
        // would swing it about the place it had before the flight. This also drops any move held
        // in fromPivot.
        view.toPivot1 = Translation(Vec3{} - view.modelPosition());
        view.fromPivot1 = Translation(view.modelPosition());
        view.toPivot2 = Translation(Vec3{} - view.plane2Position());
        view.fromPivot2 = Translation(view.plane2Position());
      } else {
        shell.windowSystem()->PostMessage(shell.window, platform::msg::kCommand, command::kRotate,
                                          0);
      }
      return;
  }
  view::RateChange change;
  // A key that gives no rate change leaves all rates as they are.
  if (!view::ArrowKeyDown(key, view.shiftDown, view.controlDown, view.flying, &change)) return;
  double* rate = RateOf(view.keyRates, change.rate);
  *rate = view::StepRate(*rate, change.step, view::RateLimit(change.rate));
}

void KeepWithinDistance(ViewState& view, std::optional<float> radius1, std::optional<float> radius2,
                        int height) {
  const double rate = view.keyRates.moveRateZ;
  if (view.flying || rate == 0) return;
  // dz is the one correction that brings each shown plane back within its limit. Moving nearer,
  // with nearZ 2 and planes at z 1.5 and 1.8, the corrections are 0.5 and 0.2, and the larger
  // wins. Moving away, the most negative one wins. Starting from 0 means a plane within its limit
  // asks for nothing.
  float dz = 0;
  for (const auto& [radius, z] :
       {std::pair{radius1, view.modelPosition().z}, std::pair{radius2, view.plane2Position().z}}) {
    if (!radius) continue;
    const view::DistanceLimits l = view::ModelDistanceLimits(*radius, height);
    dz = rate < 0 ? std::max(dz, l.nearZ - z) : std::min(dz, l.farZ - z);
  }
  if (dz == 0) return;
  // All four matrices shift by the same amount, shown or not, so the spacing between the planes is
  // kept.
  for (Matrix* m : {&view.fuselageWorld, &view.wingWorld, &view.stabWorld, &view.plane2World})
    m->m[3][2] += dz;
  // Rebuilding the step after clearing this rate takes the z move out of fromPivot and sets the
  // pivots to the corrected positions, while the other rates go on.
  view.keyRates.moveRateZ = 0;
  ApplyViewRates(view);
}

void HandleViewKeyUp(ViewState& view, common::Modes& modes, int key) {
  namespace vk = platform::vk;
  switch (key) {
    case vk::kShift:
      view.shiftDown = 0;
      return;
    case vk::kControl:
      view.controlDown = 0;
      return;
    case vk::kF12:
      modes.positionInfoOn = !modes.positionInfoOn;
      return;
  }
  view::Rate rate;
  // The modifiers passed are those down at release, not those down when the arrow was pressed.
  if (view::ArrowKeyUp(key, view.shiftDown, view.controlDown, &rate))
    *RateOf(view.keyRates, rate) = 0;
}

// Builds one step as: move the plane to the origin, turn it, put it back shifted by the move. A
// moveRateX of 0.5 shifts it 0.05 along x per step. The pivot is the position at the time of this
// call, so it has to be rebuilt as the plane moves for the turn to stay centred on it.
void ApplyViewRates(ViewState& view) {
  const Vec3 p1 = view.modelPosition(), p2 = view.plane2Position();
  view.toPivot1 = Translation(Vec3{} - p1);
  view.toPivot2 = Translation(Vec3{} - p2);
  const Vec3 move{static_cast<float>(0.1 * view.keyRates.moveRateX),
                  static_cast<float>(0.1 * view.keyRates.moveRateY),
                  static_cast<float>(0.1 * view.keyRates.moveRateZ)};
  view.fromPivot1 = Translation(p1 + move);
  view.fromPivot2 = Translation(p2 + move);
  view.stepRotation =
      gfx::D3DXMatrixRotationYawPitchRoll(static_cast<float>(-0.1 * view.keyRates.yawRate),
                                          static_cast<float>(-0.1 * view.keyRates.pitchRate),
                                          static_cast<float>(-0.1 * view.keyRates.rollRate));
}

void UpdateDragRotation(ViewState& view, const common::Mouse& mouse) {
  if (view.dragging) {
    const int dx = mouse.mouseX - view.dragLastX, dy = mouse.mouseY - view.dragLastY;
    view.dragLastX = mouse.mouseX;
    view.dragLastY = mouse.mouseY;
    // A mouse at rest keeps the last turn running while the button is held.
    view::DragTurn turn;
    if (view::DragTurnFor(dx, dy, &turn)) {
      view.dragAxis = turn.axis;
      view.dragAngle = turn.angle;
      view.stepRotation = gfx::D3DXMatrixRotationAxis(view.dragAxis, view.dragAngle);
      view.toPivot1 = Translation(Vec3{} - view.modelPosition());
      view.fromPivot1 = Translation(view.modelPosition());
      view.toPivot2 = Translation(Vec3{} - view.plane2Position());
      view.fromPivot2 = Translation(view.plane2Position());
    }
  }
  // This runs after the drag branch, so a turn worked out in the same call is cancelled here. The
  // key rates are cleared as well, so no earlier key turn resumes when the button goes up.
  if (view.dragEnded) {
    view.keyRates = view::KeyRates{};
    view.dragging = 0;
    view.dragEnded = 0;
    view.dragAxis = {};
    view.dragAngle = 0;
    view.stepRotation = Matrix::Identity();
  }
}

// An unknown preset returns before anything is changed. Otherwise plane 1 is rebuilt from offsets
// and scales, so earlier turns do not add up, then turned about the fuselage's position. Its old
// place is lost, and PlacePlanes supplies a new one outside flight.
void SetViewPreset(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                   bool flightSimOn, int preset) {
  view::PresetAttitude attitude;
  if (!view::PresetAttitudeFor(preset, modes.sideBySideOn, &attitude)) return;
  const auto& o = design.partPositionChange;
  view.fuselageWorld = gfx::D3DXMatrixTranslation(0, o[1], o[0]) * view.fuselageScale;
  view.wingWorld = gfx::D3DXMatrixTranslation(0, o[3], o[2]) * view.wingScale;
  view.stabWorld = gfx::D3DXMatrixTranslation(0, o[5], o[4]) * view.stabScale;
  const Vec3 p = view.modelPosition();
  view.toPivot1 = Translation(Vec3{} - p);
  view.fromPivot1 = Translation(p);
  view.stepRotation = Rotation(attitude.plane1);
  view.plane2World = Rotation(attitude.plane2);  // plane 2 loses its position here
  view.fuselageWorld = view.fuselageWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  view.wingWorld = view.wingWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  view.stabWorld = view.stabWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  if (!view.flying) {
    // The preset's turn is already in the matrices; left in stepRotation, it would be applied
    // again on the next step.
    view.stepRotation = Matrix::Identity();
    PlacePlanes(view, modes, design, flightSimOn);
  }
}

void PlacePlanes(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                 bool flightSimOn) {
  const Vec3 p = view.plane2Position();
  const auto& o = design.partPositionChange;
  Matrix* groups[3] = {&view.fuselageWorld, &view.wingWorld, &view.stabWorld};
  // Offsets come in pairs, z before y: the wing (g = 1) takes y from o[3] and z from o[2]. The old
  // translation is stripped first, or repeated calls would add the offsets up. Multiplying from
  // the left makes the offset follow the group's turn and scale.
  for (int g = 0; g < 3; ++g) {
    StripTranslation(groups[g]);
    *groups[g] = gfx::D3DXMatrixTranslation(0, o[2 * g + 1], o[2 * g]) * *groups[g];
  }
  view::PlacementMode mode;
  mode.paintBooth = modes.paintBoothOn;
  mode.sideBySide = modes.sideBySideOn;
  mode.flightSim = flightSimOn;
  mode.flightAtStart = view.flightAtStart;
  mode.currentPlane = modes.currentPlane;
  const view::Placement placement = view::ChoosePlacement(mode, p, &view.lastModelPosition.z);
  // Plane 1 has to be placed before the switch below, since FromPlane1 measures plane 2's position
  // from it.
  for (Matrix* g : groups) *g = *g * Translation(placement.plane1);
  switch (placement.plane2Rule) {
    case view::Placement::Plane2::Set:
      view.setPlane2Position(placement.plane2);
      break;
    case view::Placement::Plane2::FromPlane1:
      view.setPlane2Position(view.modelPosition() + placement.plane2);
      break;
    case view::Placement::Plane2::Unchanged:
      break;
  }
}

// Only stores the scales. The group matrices pick them up when SetViewPreset or ReapplyDesign next
// rebuilds them.
void SetGroupScales(ViewState& view, const assembly::SizeChanges& sizes) {
  view.fuselageScale = assembly::GroupScale(sizes, PartGroup::Fuselage);
  view.wingScale = assembly::GroupScale(sizes, PartGroup::Wing);
  view.stabScale = assembly::GroupScale(sizes, PartGroup::Stab);
}

void StartPlacement(ViewState& view) {
  view.fuselageWorld = view.wingWorld = view.stabWorld = StartRotation({0, 0.2f, 1.0f});
  view.plane2World = StartRotation({0, 0.2f, 0});
  view.boothPosition = view.twinPosition = {0, 0.2f, 1.0f};
}

void ReapplyDesign(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                   const std::function<void()>& applyPartSizes) {
  // Plane 2's turn and place.
  gfx::Matrix turn = view.plane2World;
  // Leaves only plane 2's upper 3 x 3 part, with the last column reset to that of a plain affine
  // matrix.
  turn.SetTranslation({0, 0, 0});
  for (int r = 0; r < 3; ++r) turn.m[r][3] = 0.0f;
  turn.m[3][3] = 1.0f;
  const gfx::Vec3 p2 = view.plane2World.Translation();
  // The callback runs after plane 2's turn and place are copied and before the scales are read, so
  // new scales take effect below while plane 2 keeps its old place. It must not be empty, as
  // calling an empty std::function throws.
  applyPartSizes();
  gfx::Vec3 p = p2;
  // Side by side, plane 1 stands 6 units to the left of plane 2: with plane 2 at x 3 it goes to x
  // -3. Otherwise both share one place.
  if (modes.sideBySideOn) p.x -= 6.0f;
  const gfx::Matrix rest = turn * gfx::D3DXMatrixTranslation(p.x, p.y, p.z);
  auto place = [&](gfx::Matrix* group, const gfx::Matrix& scale, float y, float z) {
    *group = gfx::D3DXMatrixTranslation(0.0f, y, z) * view.stepRotation * scale * rest;
  };
  place(&view.fuselageWorld, view.fuselageScale, design.partPositionChange[1],
        design.partPositionChange[0]);
  place(&view.wingWorld, view.wingScale, design.partPositionChange[3],
        design.partPositionChange[2]);
  place(&view.stabWorld, view.stabScale, design.partPositionChange[5],
        design.partPositionChange[4]);
  view.plane2World = view.stepRotation * turn;
  view.plane2World.SetTranslation(p2);
}

}  // namespace view
