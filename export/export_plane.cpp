// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_plane.h"

#include <algorithm>
#include <limits>

#include "shell/graphics/matrix.h"

namespace exporter {

// The glTF writer uses these strings as mesh and node names, so changing one changes the exported
// files.
std::string PartLabel(PartKind kind) {
  switch (kind) {
    case PartKind::FUSE:
      return "Fuselage";
    case PartKind::WING01T:
      return "Wing.Right.Top";
    case PartKind::WING01B:
      return "Wing.Right.Bottom";
    case PartKind::WING02T:
      return "Wing.Left.Top";
    case PartKind::WING02B:
      return "Wing.Left.Bottom";
    case PartKind::STAB01T:
      return "Stab.Right.Top";
    case PartKind::STAB01B:
      return "Stab.Right.Bottom";
    case PartKind::STAB02T:
      return "Stab.Left.Top";
    case PartKind::STAB02B:
      return "Stab.Left.Bottom";
    case PartKind::LEG01:
      return "Leg.Right";
    case PartKind::LEG02:
      return "Leg.Left";
    case PartKind::PANT01:
      return "Pant.Right";
    case PartKind::PANT02:
      return "Pant.Left";
    case PartKind::SPINNER:
      return "Spinner";
    case PartKind::CANOPY:
      return "Canopy";
    case PartKind::PILOT:
      return "Pilot";
    case PartKind::WHEELS:
      return "Wheels";
  }
  // Reached only by a value that is none of the kinds above.
  return "Part";
}

// WingSpanUnits compares this result with "Wing", so that string must stay the same in both
// places.
std::string GroupLabel(PartKind kind) {
  if (kind == PartKind::FUSE) return "Fuselage";
  const auto group = GroupOf(kind);
  // A kind for which GroupOf gives no group falls through to Accessories.
  if (group.ok() && group.value == PartGroup::Wing) return "Wing";
  if (group.ok() && group.value == PartGroup::Stab) return "Stab";
  return "Accessories";
}

// `vertex` must be below the part's position count.
gfx::Vec3 WorldPosition(const ExportPart& part, size_t vertex) {
  return gfx::D3DXVec3TransformCoord(part.positions[vertex], part.world);
}

double WingSpanUnits(const ExportPlane& plane) {
  // The bounds start inverted, so the first vertex sets both, and a range that met no vertex still
  // has hi below lo.
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  double allLo = lo, allHi = hi;
  for (const ExportPart& part : plane.parts) {
    const bool wing = GroupLabel(part.kind) == "Wing";
    for (size_t i = 0; i < part.positions.size(); ++i) {
      const double x = WorldPosition(part, i).x;
      allLo = std::min(allLo, x), allHi = std::max(allHi, x);
      if (wing) lo = std::min(lo, x), hi = std::max(hi, x);
    }
  }
  // Wing vertices from x = -15 to 15 give 30. Without a wing, or with one of no width, the whole
  // plane's width is used, and 0 when that has none either.
  if (hi > lo) return hi - lo;
  return allHi > allLo ? allHi - allLo : 0;
}

double MillimetresPerUnit(const ExportPlane& plane, double spanMm) {
  const double span = WingSpanUnits(plane);
  // Also keeps a plane without width from dividing by zero. A 1500 mm span over 30 units gives 50
  // mm a unit.
  if (spanMm <= 0 || span <= 0) return kMillimetresPerUnit;
  return spanMm / span;
}

}  // namespace exporter
