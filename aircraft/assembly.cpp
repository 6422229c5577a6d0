// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/assembly.h"

#include "aircraft/scene_lighting.h"
#include "shell/graphics/matrix.h"

namespace assembly {

namespace {

// Computes the world matrix of each part group and the list of steps that draws a plane, without
// touching a device. GroupMatrix joins a group's translation and scale, and FrameMatrix picks the
// matrix for a frame. In the draw list a SetWorld step holds for the Render steps after it, up to
// the next SetWorld. The enum value serves as the index into the change arrays, so PartGroup must
// number fuselage, wing and stab 0, 1 and 2.
int GroupIndex(PartGroup group) {
  return static_cast<int>(group);
}

constexpr std::array<PartKind, 4> kWingParts = {PartKind::WING01T, PartKind::WING01B,
                                                PartKind::WING02T, PartKind::WING02B};
constexpr std::array<PartKind, 4> kStabParts = {PartKind::STAB01T, PartKind::STAB01B,
                                                PartKind::STAB02T, PartKind::STAB02B};
constexpr std::array<PartKind, 6> kAccessories = {PartKind::LEG01,   PartKind::LEG02,
                                                  PartKind::PANT01,  PartKind::PANT02,
                                                  PartKind::SPINNER, PartKind::WHEELS};

// The part kind is only a filler here, as the frame is in Draw. Both are fixed because DrawStep
// compares all its fields.
DrawStep World(Frame frame) {
  return {DrawStep::Action::SetWorld, frame, PartKind::FUSE};
}
DrawStep Draw(PartKind kind) {
  return {DrawStep::Action::Render, Frame::Fuselage, kind};
}

}  // namespace

gfx::Matrix GroupScale(const SizeChanges& sizes, PartGroup group) {
  // The wing, index 1, reads entries 3 to 5; a change of 0.1 there gives a scale of 1.1.
  const int g = 3 * GroupIndex(group);
  return gfx::D3DXMatrixScaling(1 + sizes[g], 1 + sizes[g + 1], 1 + sizes[g + 2]);
}

gfx::Matrix GroupMatrix(const SizeChanges& sizes, const PositionChanges& positions,
                        PartGroup group) {
  const int g = 2 * GroupIndex(group);
  // Positions are stored z before y, hence the swapped indices. The left factor applies first: a y
  // position of 0.5 with a y size change of 0.2 ends at 0.5 * 1.2 = 0.6.
  return gfx::D3DXMatrixTranslation(0, positions[g + 1], positions[g]) * GroupScale(sizes, group);
}

gfx::Matrix FrameMatrix(Frame frame, const SizeChanges& sizes, const PositionChanges& positions) {
  switch (frame) {
    case Frame::Wing:
      return GroupMatrix(sizes, positions, PartGroup::Wing);
    case Frame::Stab:
      return GroupMatrix(sizes, positions, PartGroup::Stab);
    case Frame::Fuselage:
      return GroupMatrix(sizes, positions, PartGroup::Fuselage);
    case Frame::Plane2:
      break;
  }
  return gfx::Matrix::Identity();
}

std::vector<DrawStep> PlaneDrawOrder(int plane, bool canopyOpaque) {
  std::vector<DrawStep> steps;
  const bool twin = plane == 2;
  steps.push_back(World(twin ? Frame::Plane2 : Frame::Wing));
  for (PartKind k : kWingParts) steps.push_back(Draw(k));
  if (!twin) steps.push_back(World(Frame::Stab));
  for (PartKind k : kStabParts) steps.push_back(Draw(k));
  if (!twin) steps.push_back(World(Frame::Fuselage));
  for (PartKind k : kAccessories) steps.push_back(Draw(k));
  if (canopyOpaque) {
    steps.push_back(Draw(PartKind::CANOPY));
    steps.push_back(Draw(PartKind::FUSE));
  } else {
    steps.push_back(Draw(PartKind::PILOT));
    steps.push_back(Draw(PartKind::FUSE));
    // Blending surrounds the canopy alone and is switched off again, so whatever is drawn next
    // starts without it.
    steps.push_back({DrawStep::Action::CanopyBlend, Frame::Fuselage, PartKind::CANOPY});
    steps.push_back(Draw(PartKind::CANOPY));
    steps.push_back({DrawStep::Action::BlendOff, Frame::Fuselage, PartKind::CANOPY});
  }
  return steps;
}

// Plane 1 can stand for both planes, since they differ only in their SetWorld steps. The result
// has 16 kinds with an opaque canopy and 17 with a transparent one.
std::vector<PartKind> DrawnKinds(bool canopyOpaque) {
  std::vector<PartKind> kinds;
  for (const DrawStep& s : PlaneDrawOrder(1, canopyOpaque))
    if (s.action == DrawStep::Action::Render) kinds.push_back(s.kind);
  return kinds;
}

// An empty result leaves the material from the mesh in place, as for plane 1's wheel pants.
std::optional<gfx::Material> StartMaterial(int plane, PartKind kind) {
  switch (kind) {
    case PartKind::LEG01:
    case PartKind::LEG02:
    case PartKind::SPINNER:
      return MakeMaterial(0.86f, 0.86f, 0.92f, 1.0f);
    case PartKind::PANT01:
    case PartKind::PANT02:
      if (plane == 2) return MakeMaterial(1.0f, 1.0f, 1.0f, 1.0f);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

Frame FrameOfGroup(int plane, PartGroup group) {
  if (plane != 1) return Frame::Plane2;
  switch (group) {
    case PartGroup::Fuselage:
      return Frame::Fuselage;
    case PartGroup::Wing:
      return Frame::Wing;
    case PartGroup::Stab:
      break;
  }
  return Frame::Stab;
}

}  // namespace assembly
