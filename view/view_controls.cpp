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

double* RateOf(KeyRates& rates, view::Rate rate) {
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

Status CDesignApp::AdvanceFrame() {
  if (flying) FlightStep();
  if (autoRotateOn && !flying) {
    toPivot1 = Translation(Vec3{} - modelPosition());
    fromPivot1 = Translation(modelPosition());
    toPivot2 = Translation(Vec3{} - plane2Position());
    fromPivot2 = Translation(plane2Position());
    stepRotation = gfx::D3DXMatrixRotationY(0.004f);
  }
  if (!flying) {
    fuselageWorld = fuselageWorld * toPivot1 * stepRotation * fromPivot1;
    wingWorld = wingWorld * toPivot1 * stepRotation * fromPivot1;
    stabWorld = stabWorld * toPivot1 * stepRotation * fromPivot1;
    plane2World = plane2World * toPivot2 * stepRotation * fromPivot2;
  }
  lastModelPosition = modelPosition();
  viewDirection = {fuselageWorld.m[2][0], fuselageWorld.m[2][1], fuselageWorld.m[2][2]};
  return status::kOk;
}

void CDesignApp::HandleViewKeyDown(int key) {
  namespace vk = platform::vk;
  switch (key) {
    case vk::kShift:
      shiftDown = 1;
      return;
    case vk::kControl:
      controlDown = 1;
      return;
    case vk::kEscape:
      if (flightSimOn) {
        // The command finds the mode off and switches it on again: back at the start.
        flightSimOn = 0;
        flying = 0;
        windowSystem()->PostMessage(window, platform::msg::kCommand, command::kFlightSimulator, 0);
      }
      return;
    case vk::kSpace:
      if (flightSimOn) {
        flightAtStart = 0;
        flying = !flying;
        toPivot1 = Translation(Vec3{} - modelPosition());
        fromPivot1 = Translation(modelPosition());
        toPivot2 = Translation(Vec3{} - plane2Position());
        fromPivot2 = Translation(plane2Position());
      } else {
        windowSystem()->PostMessage(window, platform::msg::kCommand, command::kRotate, 0);
      }
      return;
  }
  view::RateChange change;
  if (!view::ArrowKeyDown(key, shiftDown, controlDown, flying, &change)) return;
  double* rate = RateOf(keyRates, change.rate);
  *rate =
      change.step == view::Step::Increase ? view::IncreaseRate(*rate) : view::DecreaseRate(*rate);
}

void CDesignApp::HandleViewKeyUp(int key) {
  namespace vk = platform::vk;
  switch (key) {
    case vk::kShift:
      shiftDown = 0;
      return;
    case vk::kControl:
      controlDown = 0;
      return;
    case vk::kF12:
      positionInfoOn = !positionInfoOn;
      return;
  }
  view::Rate rate;
  if (view::ArrowKeyUp(key, shiftDown, controlDown, &rate)) *RateOf(keyRates, rate) = 0;
}

void CDesignApp::ApplyViewRates() {
  const Vec3 p1 = modelPosition(), p2 = plane2Position();
  toPivot1 = Translation(Vec3{} - p1);
  toPivot2 = Translation(Vec3{} - p2);
  const Vec3 move{static_cast<float>(0.1 * keyRates.moveRateX),
                  static_cast<float>(0.1 * keyRates.moveRateY),
                  static_cast<float>(0.1 * keyRates.moveRateZ)};
  fromPivot1 = Translation(p1 + move);
  fromPivot2 = Translation(p2 + move);
  stepRotation = gfx::D3DXMatrixRotationYawPitchRoll(static_cast<float>(-0.1 * keyRates.yawRate),
                                                     static_cast<float>(-0.1 * keyRates.pitchRate),
                                                     static_cast<float>(-0.1 * keyRates.rollRate));
}

void CDesignApp::UpdateDragRotation() {
  if (dragging) {
    const int dx = mouseX - dragLastX, dy = mouseY - dragLastY;
    dragLastX = mouseX;
    dragLastY = mouseY;
    // A mouse at rest keeps the last turn running while the button is held.
    view::DragTurn turn;
    if (view::DragTurnFor(dx, dy, &turn)) {
      dragAxis = turn.axis;
      dragAngle = turn.angle;
      stepRotation = gfx::D3DXMatrixRotationAxis(dragAxis, dragAngle);
      toPivot1 = Translation(Vec3{} - modelPosition());
      fromPivot1 = Translation(modelPosition());
      toPivot2 = Translation(Vec3{} - plane2Position());
      fromPivot2 = Translation(plane2Position());
    }
  }
  if (dragEnded) {
    keyRates = KeyRates{};
    dragging = 0;
    dragEnded = 0;
    dragAxis = {};
    dragAngle = 0;
    stepRotation = Matrix::Identity();
  }
}

void CDesignApp::SetViewPreset(int preset) {
  view::PresetAttitude attitude;
  if (!view::PresetAttitudeFor(preset, sideBySideOn, &attitude)) return;
  const auto& o = partPositionChange;
  fuselageWorld = gfx::D3DXMatrixTranslation(0, o[1], o[0]) * fuselageScale;
  wingWorld = gfx::D3DXMatrixTranslation(0, o[3], o[2]) * wingScale;
  stabWorld = gfx::D3DXMatrixTranslation(0, o[5], o[4]) * stabScale;
  const Vec3 p = modelPosition();
  toPivot1 = Translation(Vec3{} - p);
  fromPivot1 = Translation(p);
  stepRotation = Rotation(attitude.plane1);
  plane2World = Rotation(attitude.plane2);  // plane 2 loses its position here
  fuselageWorld = fuselageWorld * toPivot1 * stepRotation * fromPivot1;
  wingWorld = wingWorld * toPivot1 * stepRotation * fromPivot1;
  stabWorld = stabWorld * toPivot1 * stepRotation * fromPivot1;
  if (!flying) {
    stepRotation = Matrix::Identity();
    PlacePlanes();
  }
}

void CDesignApp::PlacePlanes() {
  const Vec3 p = plane2Position();
  const auto& o = partPositionChange;
  Matrix* groups[3] = {&fuselageWorld, &wingWorld, &stabWorld};
  for (int g = 0; g < 3; ++g) {
    StripTranslation(groups[g]);
    *groups[g] = gfx::D3DXMatrixTranslation(0, o[2 * g + 1], o[2 * g]) * *groups[g];
  }
  view::PlacementMode mode;
  mode.paintBooth = paintBoothOn;
  mode.sideBySide = sideBySideOn;
  mode.flightSim = flightSimOn;
  mode.flightAtStart = flightAtStart;
  mode.currentPlane = currentPlane;
  const view::Placement placement = view::ChoosePlacement(mode, p, &lastModelPosition.z);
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
