// Turning and placing the planes outside the flight simulator.
#include "app/design_app.h"
#include "common/ids.h"
#include "shell/graphics/matrix.h"
#include "view/view_rules.h"

namespace {

using gfx::Matrix;
using gfx::Vec3;

Matrix Translation(const Vec3& v) {
  return gfx::D3DXMatrixTranslation(v.x, v.y, v.z);
}

Matrix Rotation(const view::YawPitchRoll& a) {
  return gfx::D3DXMatrixRotationYawPitchRoll(a.yaw, a.pitch, a.roll);
}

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

}  // namespace

Status CDesignApp::StepMotion() {
  if (view.flying) FlightStep();
  if (modes.autoRotateOn && !view.flying) {
    view.toPivot1 = Translation(Vec3{} - modelPosition());
    view.fromPivot1 = Translation(modelPosition());
    view.toPivot2 = Translation(Vec3{} - plane2Position());
    view.fromPivot2 = Translation(plane2Position());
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

Status CDesignApp::AdvanceFrame() {
  view.lastModelPosition = modelPosition();
  view.viewDirection = {view.fuselageWorld.m[2][0], view.fuselageWorld.m[2][1],
                        view.fuselageWorld.m[2][2]};
  return status::kOk;
}

bool CDesignApp::Moving() const {
  if (view.flying || modes.autoRotateOn || view.dragging) return true;
  // The step turns or moves a plane (held keys, a view button, a turn left running).
  const Matrix identity = Matrix::Identity();
  return !(view.toPivot1 * view.stepRotation * view.fromPivot1 == identity) ||
         !(view.toPivot2 * view.stepRotation * view.fromPivot2 == identity);
}

bool CDesignApp::RefreshedEverySecond() const {
  return modes.positionInfoOn != 0;  // the frame-rate line
}

void CDesignApp::HandleViewKeyDown(int key) {
  namespace vk = platform::vk;
  switch (key) {
    case vk::kShift:
      view.shiftDown = 1;
      return;
    case vk::kControl:
      view.controlDown = 1;
      return;
    case vk::kEscape:
      if (flightSimOn) {
        // The command finds the mode off and switches it on again: back at the start.
        flightSimOn = 0;
        view.flying = 0;
        windowSystem()->PostMessage(window, platform::msg::kCommand, command::kFlightSimulator, 0);
      }
      return;
    case vk::kSpace:
      if (flightSimOn) {
        view.flightAtStart = 0;
        view.flying = !view.flying;
        view.toPivot1 = Translation(Vec3{} - modelPosition());
        view.fromPivot1 = Translation(modelPosition());
        view.toPivot2 = Translation(Vec3{} - plane2Position());
        view.fromPivot2 = Translation(plane2Position());
      } else {
        windowSystem()->PostMessage(window, platform::msg::kCommand, command::kRotate, 0);
      }
      return;
  }
  view::RateChange change;
  if (!view::ArrowKeyDown(key, view.shiftDown, view.controlDown, view.flying, &change)) return;
  double* rate = RateOf(view.keyRates, change.rate);
  *rate =
      change.step == view::Step::Increase ? view::IncreaseRate(*rate) : view::DecreaseRate(*rate);
}

void CDesignApp::HandleViewKeyUp(int key) {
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
  if (view::ArrowKeyUp(key, view.shiftDown, view.controlDown, &rate))
    *RateOf(view.keyRates, rate) = 0;
}

void CDesignApp::ApplyViewRates() {
  const Vec3 p1 = modelPosition(), p2 = plane2Position();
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

void CDesignApp::UpdateDragRotation() {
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
      view.toPivot1 = Translation(Vec3{} - modelPosition());
      view.fromPivot1 = Translation(modelPosition());
      view.toPivot2 = Translation(Vec3{} - plane2Position());
      view.fromPivot2 = Translation(plane2Position());
    }
  }
  if (view.dragEnded) {
    view.keyRates = view::KeyRates{};
    view.dragging = 0;
    view.dragEnded = 0;
    view.dragAxis = {};
    view.dragAngle = 0;
    view.stepRotation = Matrix::Identity();
  }
}

void CDesignApp::SetViewPreset(int preset) {
  view::PresetAttitude attitude;
  if (!view::PresetAttitudeFor(preset, modes.sideBySideOn, &attitude)) return;
  const auto& o = design.partPositionChange;
  view.fuselageWorld = gfx::D3DXMatrixTranslation(0, o[1], o[0]) * view.fuselageScale;
  view.wingWorld = gfx::D3DXMatrixTranslation(0, o[3], o[2]) * view.wingScale;
  view.stabWorld = gfx::D3DXMatrixTranslation(0, o[5], o[4]) * view.stabScale;
  const Vec3 p = modelPosition();
  view.toPivot1 = Translation(Vec3{} - p);
  view.fromPivot1 = Translation(p);
  view.stepRotation = Rotation(attitude.plane1);
  view.plane2World = Rotation(attitude.plane2);  // plane 2 loses its position here
  view.fuselageWorld = view.fuselageWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  view.wingWorld = view.wingWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  view.stabWorld = view.stabWorld * view.toPivot1 * view.stepRotation * view.fromPivot1;
  if (!view.flying) {
    view.stepRotation = Matrix::Identity();
    PlacePlanes();
  }
}

void CDesignApp::PlacePlanes() {
  const Vec3 p = plane2Position();
  const auto& o = design.partPositionChange;
  Matrix* groups[3] = {&view.fuselageWorld, &view.wingWorld, &view.stabWorld};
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
  for (Matrix* g : groups) *g = *g * Translation(placement.plane1);
  switch (placement.plane2Rule) {
    case view::Placement::Plane2::Set:
      setPlane2Position(placement.plane2);
      break;
    case view::Placement::Plane2::FromPlane1:
      setPlane2Position(modelPosition() + placement.plane2);
      break;
    case view::Placement::Plane2::Unchanged:
      break;
  }
}
