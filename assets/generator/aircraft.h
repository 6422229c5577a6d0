// SPDX-License-Identifier: GPL-3.0-or-later
// The eight base models: shape and paint definitions, and the builder that turns one into its
// 17 part meshes and 9 default paint images. The meshes' texture coordinates and the images
// come from the same side view and planform maps, so paint lands where it is drawn.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "assets/generator/image.h"
#include "assets/generator/mesh.h"
#include "assets/generator/raster.h"

namespace artgen {

class Font;

// Smooth curve through (t, value) keys (Catmull-Rom, clamped at the ends).
struct Curve {
  std::vector<std::array<double, 2>> keys;
  double operator()(double t) const;
};

enum class Foil { Symmetric, SemiSymmetric, FlatBottom };

// One wing or stab panel of the "02" side (positive x); the "01" side mirrors it.
struct Panel {
  double rootX = 0.1, tipX = 2.5;  // spanwise extent
  double rootLE = -0.5, rootChord = 1.0;
  double tipLE = -0.4, tipChord = 0.7;
  double rootY = 0.0;
  double dihedralDeg = 2.0;
  double thickness = 0.13;  // of the chord
  Foil foil = Foil::SemiSymmetric;
  double tipRound = 0.0;  // outer fraction of the span that rounds off
};

// Where a panel lands in its image: pixel rectangle, root on the left or right.
struct PlanformRect {
  double px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  bool rootAtRight = false;
};

enum class Gear { SpringLeg, VStrut, Oleo, Wire };
enum class Pants { Spat, HubCap, Door, Collar };

// Drawing helpers handed to a model's paint scheme. Coordinates: the fuselage side view in
// (z, f) with f the fraction of the local body height (0 bottom, 1 top) or in model (z, y);
// wing and stab planforms in (s, c), s spanwise 0 root .. 1 tip, c chordwise 0 LE .. 1 TE.
class SidePainter {
 public:
  virtual ~SidePainter() = default;
  // Polygon in (z, f); clipped to the body.
  virtual void BodyPoly(std::vector<std::array<double, 2>> zf, uint32_t colour) = 0;
  // Polygon in model (z, y); clipped to the body and fin.
  virtual void ModelPoly(std::vector<std::array<double, 2>> zy, uint32_t colour) = 0;
  // Band between two height fractions from z0 to z1, with the fractions interpolated.
  void Band(double z0, double z1, double f0lo, double f0hi, double f1lo, double f1hi,
            uint32_t colour) {
    BodyPoly({{z0, f0lo}, {z1, f1lo}, {z1, f1hi}, {z0, f0hi}}, colour);
  }
};

class PlanPainter {
 public:
  virtual ~PlanPainter() = default;
  // Polygon in (s, c) of panel `panel`; clipped to it.
  virtual void Poly(int panel, std::vector<std::array<double, 2>> sc, uint32_t colour) = 0;
  void Rect(int panel, double s0, double s1, double c0, double c1, uint32_t colour) {
    Poly(panel, {{s0, c0}, {s1, c0}, {s1, c1}, {s0, c1}}, colour);
  }
};

struct Aircraft {
  int model = 1;
  std::string name{};

  // Fuselage body: stations from nose to tail; cross-sections are superellipses.
  double zNose = -1.6, zTail = 2.3;
  Curve top{}, bottom{}, halfWidth{}, squareness{};
  // Vertical fin, part of the fuselage mesh.
  double finRootY = 0.1, finTipY = 0.9;
  double finRootLE = 1.6, finRootTE = 2.35, finTipLE = 2.1, finTipTE = 2.35;
  double finThickness = 0.05;

  // Canopy: sits on the body top between z0 and z1, reaching canopyTop.
  double canopyZ0 = -0.6, canopyZ1 = 0.4;
  Curve canopyTop{};
  double canopyWidth = 0.85;   // of the body half-width at the top
  double canopySwatchZ = 0.0;  // the station drawn at the canopy swatch
  float canopyAlpha = 0.6f;
  uint32_t canopyColour = 0x20304A;
  // Cabin window posts of a cabin model, each side: z where a post leaves the sill, z where it
  // meets the roof. Part of the fuselage, outside the glazing.
  std::vector<std::array<double, 2>> cabinPosts{};
  // An opaque cabin roof over the glazing from z0 to z1 (none when z1 <= z0), leaving the
  // side windows below it.
  std::array<double, 2> cabinRoof{0, 0};

  Vec3 pilotSeat{0, 0.1, 0};  // bottom of the torso
  double pilotScale = 1.0;
  uint32_t pilotShirt = 0x3050A0, pilotHelmet = 0xE0E0E0;

  std::vector<Panel> wing{};                      // one panel, two for the biplane
  std::vector<std::array<Vec3, 2>> wingStruts{};  // "01" side; mirrored for "02"
  double strutRadius = 0.025;
  uint32_t wingStrutColour = 0xC8C8D0;
  Panel stab;

  Gear gear = Gear::SpringLeg;
  Vec3 legTop{-0.1, -0.3, -0.7};  // "01" side
  Vec3 axle{-0.55, -0.85, -0.8};
  double wheelRadius = 0.2, wheelWidth = 0.09;
  Pants pants = Pants::Spat;
  bool tricycle = false;
  Vec3 noseLegTop{0, -0.2, -1.3}, noseAxle{0, -0.85, -1.4};
  double noseWheelRadius = 0.15;
  Vec3 tailWheel{0, -0.3, 2.2};
  double tailWheelRadius = 0.07;

  double spinnerRadius = 0.16, spinnerLength = 0.3, spinnerSharpness = 1.0;
  double propRadius = 0.65;
  int propBlades = 2;

  // Swatch colours (the parts start in them too).
  uint32_t pantColour = 0xD02020, strutColour = 0xB0B0B8, spinnerColour = 0xD02020;

  // Paint.
  uint32_t background = 0xDCE3EA;
  uint32_t bodyColour = 0xF0F0F0, wingColour = 0xF0F0F0, stabColour = 0xF0F0F0;
  uint32_t wingBottomColour = 0xF0F0F0, stabBottomColour = 0xF0F0F0;
  std::function<void(SidePainter&)> paintSide{};
  // surface is RWT..LSB; `bottom` tells the lower skins apart.
  std::function<void(PlanPainter&, bool bottom)> paintWing{};
  std::function<void(PlanPainter&, bool bottom)> paintStab{};
};

std::vector<Aircraft> AllAircraft();

struct BuiltPlane {
  std::array<Mesh, 17> parts;         // part order
  std::array<Image, 9> surfaces;      // surface order
  std::vector<std::string> problems;  // broken invariants; empty when all is well
};

BuiltPlane BuildPlane(const Aircraft& a, const Font& labelFont);
// The nine paint images of a model's paint definitions, as BuildPlane paints them.
std::array<Image, 9> PaintSurfaces(const Aircraft& a, const Font& labelFont);

// Renders all 17 parts, the painted ones wearing their images; translucent parts last.
void DrawPlane(Rasterizer& r, const BuiltPlane& p, const Camera& cam);

}  // namespace artgen
