// SPDX-License-Identifier: GPL-3.0-or-later
// The view's state: where the planes are and how they turn (the group matrices, scales and
// pivots), the arrow-key rates, the mouse drag, the flight, the placements the Paint Booth and
// the side-by-side view return to, and the view objects a device reset rebuilds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "shell/graphics/graphics.h"
#include "shell/graphics/math_types.h"
#include "view/real_flight.h"

namespace view {

struct KeyRates {
  double moveRateX = 0;
  double moveRateY = 0;
  double moveRateZ = 0;
  double pitchRate = 0;
  double yawRate = 0;
  double rollRate = 0;
};

struct ViewState {
  // Mouse drag and the view buttons' held key.
  int32_t dragLastX = 0;
  int32_t dragLastY = 0;
  int32_t buttonRepeatCount = 2;
  int32_t heldKey = 0;
  int32_t keyHeld = 0;
  int32_t dragging = 0;
  int32_t dragEnded = 0;
  gfx::Vec3 dragAxis{};
  float dragAngle = 0;

  // Flight.
  int32_t speedLevel = 6;
  double flightSpeed = -0.06;
  int32_t flying = 0;
  int32_t flightAtStart = 1;
  int32_t joystickIdleLatch = 0;  // a centred stick has been applied once
  int32_t canopyOpaque = 0;
  // Real flight: the design flown by the flight model, seen from the pilot's spot.
  int32_t realFlightOn = 0;
  std::unique_ptr<RealFlight> realFlight;    // while the simulator flies it
  std::array<float, 18> realFlightDesign{};  // the design it was started for
  int32_t pilotCameraSet = 0;  // the device holds the pilot's camera, not the fixed one

  // Placement and rotation.
  gfx::Vec3 lastModelPosition{};
  gfx::Vec3 viewDirection{0, 0, 1};
  gfx::Matrix fuselageWorld;  // translation row: modelPosition
  gfx::Matrix wingWorld;
  gfx::Matrix stabWorld;
  gfx::Matrix plane2World;  // translation row: plane2Position
  gfx::Matrix stepRotation;
  gfx::Matrix fuselageScale;
  gfx::Matrix wingScale;
  gfx::Matrix stabScale;
  gfx::Matrix fromPivot1;
  gfx::Matrix toPivot1;
  gfx::Matrix fromPivot2;
  gfx::Matrix toPivot2;
  gfx::Vec3 boothPosition{};
  gfx::Vec3 twinPosition{};

  // Arrow-key rates and modifiers.
  KeyRates keyRates;
  int32_t shiftDown = 0;
  int32_t controlDown = 0;

  // View objects: the background quad and the material the planes are lit with.
  gfx::VertexBufferPtr backgroundVertices;
  uint32_t backgroundVerticesSize = 96;
  gfx::IndexBufferPtr backgroundIndices;
  uint32_t backgroundIndicesSize = 12;
  gfx::Material material{};

  gfx::Vec3 modelPosition() const { return fuselageWorld.Translation(); }
  void setModelPosition(const gfx::Vec3& p) { fuselageWorld.SetTranslation(p); }
  gfx::Vec3 plane2Position() const { return plane2World.Translation(); }
  void setPlane2Position(const gfx::Vec3& p) { plane2World.SetTranslation(p); }
};

}  // namespace view
