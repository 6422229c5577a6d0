// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "aircraft/scene_lighting.h"
#include "shell/graphics/matrix.h"

namespace {

using assembly::DrawStep;
using assembly::Frame;
using Action = DrawStep::Action;

// Checks how the two planes are put together: the matrix for each part group, the order of the
// draw steps and the accessories' start colours. The matrix test sends points through GroupMatrix
// and compares the results within a small tolerance, while the order and colour tests compare
// whole values. No drawing happens; the steps are plain data, in which a SetWorld step sets the
// frame for the renders after it.
void ExpectNear(const gfx::Vec3& got, const gfx::Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-6f);
  EXPECT_NEAR(got.y, want.y, 1e-6f);
  EXPECT_NEAR(got.z, want.z, 1e-6f);
}

TEST(Assembly, GroupMatrixMovesFirstThenScalesAboutTheOrigin) {
  assembly::SizeChanges sizes{};
  assembly::PositionChanges positions{};
  // Three values per group, in the order x, y, z. Each is added to 1 to give the factor: 0.5
  // scales by 1.5, 1.0 by 2 and -0.5 by 0.5.
  sizes = {0.5f, 0, 0, 0, 1.0f, 0, 0, 0, -0.5f};  // fuselage wider, wing taller, stab shorter
  positions = {1.0f, 2.0f, 0, -1.0f, 0.25f, 0};   // fuselage z, y; wing z, y; stab z, y
  const gfx::Vec3 p{1, 1, 1};
  // Fuselage: moved to (1, 3, 2), then x scaled by 1.5.
  ExpectNear(
      gfx::D3DXVec3TransformCoord(p, assembly::GroupMatrix(sizes, positions, PartGroup::Fuselage)),
      {1.5f, 3, 2});
  // Wing: moved to (1, 0, 1), then y doubled (the position change is scaled too).
  ExpectNear(
      gfx::D3DXVec3TransformCoord(p, assembly::GroupMatrix(sizes, positions, PartGroup::Wing)),
      {1, 0, 1});
  // The point above lands on y = 0, where doubling does not show. Here y is (2 - 1) x 2 = 2;
  // scaling before moving would give 2 x 2 - 1 = 3.
  ExpectNear(gfx::D3DXVec3TransformCoord({1, 2, 1},
                                         assembly::GroupMatrix(sizes, positions, PartGroup::Wing)),
             {1, 2, 1});
  // Stab: moved to (1, 1, 1.25), then z halved.
  ExpectNear(
      gfx::D3DXVec3TransformCoord(p, assembly::GroupMatrix(sizes, positions, PartGroup::Stab)),
      {1, 1, 0.625f});
  EXPECT_EQ(assembly::GroupScale(sizes, PartGroup::Wing), gfx::D3DXMatrixScaling(1, 2, 1));
  // The identity is expected although the changes are not zero: they shape plane 1 only.
  EXPECT_TRUE(assembly::FrameMatrix(Frame::Plane2, sizes, positions).IsIdentity());
  EXPECT_EQ(assembly::FrameMatrix(Frame::Stab, sizes, positions),
            assembly::GroupMatrix(sizes, positions, PartGroup::Stab));
}

TEST(Assembly, DrawOrderOfBothPlanesAndCanopies) {
  // A render step carries Frame::Fuselage even for wing and stab parts; the last SetWorld decides
  // where the part goes.
  const auto P = [](PartKind k) { return DrawStep{Action::Render, Frame::Fuselage, k}; };
  const auto W = [](Frame f) { return DrawStep{Action::SetWorld, f, PartKind::FUSE}; };
  const DrawStep blendOn{Action::CanopyBlend, Frame::Fuselage, PartKind::CANOPY};
  const DrawStep blendOff{Action::BlendOff, Frame::Fuselage, PartKind::CANOPY};
  using K = PartKind;
  // The see-through canopy comes last, so the pilot and fuselage are already drawn when it is
  // blended over them. Blending is switched off again afterwards so it does not reach later
  // drawing.
  const std::vector<DrawStep> plane1Transparent = {
      W(Frame::Wing),     P(K::WING01T), P(K::WING01B), P(K::WING02T), P(K::WING02B),
      W(Frame::Stab),     P(K::STAB01T), P(K::STAB01B), P(K::STAB02T), P(K::STAB02B),
      W(Frame::Fuselage), P(K::LEG01),   P(K::LEG02),   P(K::PANT01),  P(K::PANT02),
      P(K::SPINNER),      P(K::WHEELS),  P(K::PILOT),   P(K::FUSE),    blendOn,
      P(K::CANOPY),       blendOff};
  EXPECT_EQ(assembly::PlaneDrawOrder(1, false), plane1Transparent);

  // Plane 2 needs a single SetWorld for all its parts. An opaque canopy needs no blend steps and
  // no pilot, and is drawn before the fuselage.
  const std::vector<DrawStep> plane2Opaque = {
      W(Frame::Plane2), P(K::WING01T), P(K::WING01B), P(K::WING02T), P(K::WING02B), P(K::STAB01T),
      P(K::STAB01B),    P(K::STAB02T), P(K::STAB02B), P(K::LEG01),   P(K::LEG02),   P(K::PANT01),
      P(K::PANT02),     P(K::SPINNER), P(K::WHEELS),  P(K::CANOPY),  P(K::FUSE)};
  EXPECT_EQ(assembly::PlaneDrawOrder(2, true), plane2Opaque);

  // Every part is drawn once; the pilot only behind a transparent canopy.
  const std::vector<PartKind> transparent = assembly::DrawnKinds(false);
  // A set drops duplicates, so 17 here and 17 in the list below mean that no part is drawn twice.
  EXPECT_EQ(std::set<PartKind>(transparent.begin(), transparent.end()).size(), 17u);
  EXPECT_EQ(transparent.size(), 17u);
  const std::vector<PartKind> opaque = assembly::DrawnKinds(true);
  EXPECT_EQ(opaque.size(), 16u);
  EXPECT_EQ(std::count(opaque.begin(), opaque.end(), PartKind::PILOT), 0);
}

}  // namespace

TEST(Assembly, StartColoursOfTheAccessories) {
  const gfx::Material metal = MakeMaterial(0.86f, 0.86f, 0.92f, 1.0f);
  const gfx::Material white = MakeMaterial(1.0f, 1.0f, 1.0f, 1.0f);
  for (int plane = 1; plane <= 2; ++plane) {
    for (PartKind k : {PartKind::LEG01, PartKind::LEG02, PartKind::SPINNER})
      EXPECT_EQ(assembly::StartMaterial(plane, k), metal) << plane;
    // Plane 1's wheel pants keep the colours of their mesh text.
    const auto pants = assembly::StartMaterial(plane, PartKind::PANT01);
    // Only plane 2's pants have a start material; for plane 1 the optional is empty, so it must be
    // tested before it is read.
    EXPECT_EQ(pants.has_value(), plane == 2);
    if (pants) {
      EXPECT_EQ(*pants, white);
    }
    for (PartKind k : {PartKind::FUSE, PartKind::CANOPY, PartKind::PILOT, PartKind::WHEELS})
      EXPECT_FALSE(assembly::StartMaterial(plane, k).has_value());
  }
}
