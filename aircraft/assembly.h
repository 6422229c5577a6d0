// SPDX-License-Identifier: GPL-3.0-or-later
// How a plane is put together from its 17 parts: the world matrix of each part group from the
// design's size and position changes, and the order in which the parts are drawn. Plain data
// only, so a tool without a window assembles a plane exactly as the program draws it.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "aircraft/catalogue.h"
#include "shell/graphics/math_types.h"

namespace assembly {

// Plane 1's size changes (fuselage x, y, z; wing x, y, z; stab x, y, z) and position changes
// (fuselage z, y; wing z, y; stab z, y). 0 is unchanged.
using SizeChanges = std::array<float, 9>;
using PositionChanges = std::array<float, 6>;

// Scaling(1 + x, 1 + y, 1 + z) of the group's size changes.
gfx::Matrix GroupScale(const SizeChanges& sizes, PartGroup group);
// Translation(0, y, z) · GroupScale: a part is moved by its position change, then scaled about
// the model origin with its group (so the position change is scaled too).
gfx::Matrix GroupMatrix(const SizeChanges& sizes, const PositionChanges& positions,
                        PartGroup group);

// The matrices a plane is drawn with: plane 1 has one per group, plane 2 one for all parts.
enum class Frame { Wing, Stab, Fuselage, Plane2 };

struct DrawStep {
  enum class Action {
    SetWorld,     // world transform := the matrix of `frame`
    Render,       // draw part `kind`
    CanopyBlend,  // blending on: source colour, 1 - source colour
    BlendOff,
  };
  Action action = Action::Render;
  Frame frame = Frame::Fuselage;
  PartKind kind = PartKind::FUSE;
  bool operator==(const DrawStep&) const = default;
};

// The frame a part group is drawn with on plane 1 (its group's) or plane 2 (one for all).
Frame FrameOfGroup(int plane, PartGroup group);

// A frame's matrix in a design before any view is applied: the group matrix for plane 1's
// frames, the identity for plane 2 (it has no size or position changes).
gfx::Matrix FrameMatrix(Frame frame, const SizeChanges& sizes, const PositionChanges& positions);

// The draw order of plane 1 or 2. The canopy comes last so the pilot and the fuselage behind
// it are in the depth buffer first; an opaque canopy hides the pilot, who is then not drawn.
std::vector<DrawStep> PlaneDrawOrder(int plane, bool canopyOpaque);

// The colour a part's first material takes when the device resources are loaded, over the
// one of its mesh text: the struts and spinners of both planes, and plane 2's wheel pants.
std::optional<gfx::Material> StartMaterial(int plane, PartKind kind);

// The kinds drawn for a canopy setting, in drawing order (PILOT only when transparent).
std::vector<PartKind> DrawnKinds(bool canopyOpaque);

}  // namespace assembly
