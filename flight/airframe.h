// SPDX-License-Identifier: GPL-3.0-or-later
// A design as the flight model sees it: its lifting surfaces cut into spanwise strips, its body,
// mass, centre of gravity and inertia, its wheels and the points that strike the ground. All of
// it is measured from the assembled plane (the meshes under the matrices the program draws them
// with), so a change of size or position in the Design Workshop changes how the plane flies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "flight/flight_math.h"
#include "shell/graphics/graphics.h"
#include "shell/graphics/math_types.h"

namespace flight {

constexpr double kMetresPerUnit = 0.3048;  // one model unit is one foot

// One part of the assembled plane: its mesh in model units and the matrix it is drawn with.
struct PartShape {
  PartKind kind = PartKind::FUSE;
  std::vector<gfx::Vec3> positions;
  std::vector<uint16_t> indices;  // three per face
  gfx::Matrix world;
};

enum class SurfaceRole { Wing, Stab, Fin };
enum class Control { None, Aileron, Elevator, Rudder };

// A spanwise slice of a lifting surface. Positions are in metres on the body axes (the model's
// axes), relative to the centre of gravity.
struct Strip {
  SurfaceRole role = SurfaceRole::Wing;
  Vec quarterChord;  // where its force acts
  Vec span;          // unit, along the strip's span
  Vec normal;        // unit, the side lift points to at a positive angle of attack
  Vec chordwise;     // unit, from the leading to the trailing edge
  double chord = 0;
  double width = 0;
  double leadingEdgeZ = 0;   // body z of its leading edge, for the mean chord
  double incidence = 0;      // rad, nose up positive
  double zeroLiftAngle = 0;  // rad
  double aspectRatio = 6;    // of the surface it belongs to
  Control control = Control::None;
  double controlSign = 0;  // +1 or -1: how a positive control input deflects this strip
};

struct Contact {
  Vec position;  // body axes, m, relative to the centre of gravity
  bool wheel = false;
  bool steers = false;  // turns with the rudder (a tail or nose wheel)
};

// The fuselage as a body: drag along its axis, crossflow drag across it.
struct Body {
  double frontalArea = 0;  // m^2, seen from the nose
  double sideArea = 0;     // m^2, seen from the side
  double planArea = 0;     // m^2, seen from above
  Vec sideCentre;          // body axes, where crossflow forces act
  Vec planCentre;
};

struct Airframe {
  std::vector<Strip> strips;
  Body body;
  std::vector<Contact> contacts;
  double mass = 0;          // kg
  Mat3 inertia;             // kg m^2, about the centre of gravity, body axes
  Vec centreOfGravity;      // model axes in metres (where the body origin lies)
  Vec thrustPoint;          // body axes
  double staticThrust = 0;  // N at full throttle, standing still
  double pitchSpeed = 28;   // m/s at which the propeller's thrust has fallen to nothing
  // Figures of the main wing (every panel of both halves).
  double wingArea = 0;              // m^2
  double wingSpan = 0;              // m
  double meanChord = 0;             // m, the mean aerodynamic chord
  double meanChordLeadingEdge = 0;  // body z of its leading edge
  double stabArea = 0;
  double finArea = 0;
};

// Building densities and power of the model, stated so the figures can be checked.
struct BuildOptions {
  double wingSkinDensity = 0.55;       // kg/m^2 of each wing skin (top and bottom)
  double tailSkinDensity = 0.30;       // kg/m^2 of each stab skin and of the fin's sides
  double fuselageShellDensity = 0.45;  // kg/m^2 of fuselage surface
  double fittingDensity = 1.2;         // kg/m^2 of gear, wheels, pants, spinner, canopy, pilot
  double motorShare = 0.15;  // motor and propeller, as a share of the airframe, behind the spinner
  double batteryShare = 0.20;   // battery, speed controller and radio, in the fuselage
  double balance = 0.28;        // of the base design's mean chord, where the battery puts the CG
  double thrustToWeight = 0.9;  // static thrust at full throttle over the flying weight
};

// The positions and faces of a loaded mesh, drawn with `world`.
PartShape ShapeOfMesh(PartKind kind, const gfx::Mesh& mesh, const gfx::Matrix& world);

// False with `error` set when the parts hold no wing or no fuselage.
bool BuildAirframe(const std::vector<PartShape>& parts, const BuildOptions& options, Airframe* out,
                   std::string* error);

}  // namespace flight
