// SPDX-License-Identifier: GPL-3.0-or-later
// The part pictures rendered from the generated planes: every model's groups fill their frame,
// centred, on a transparent ground.
#include "assets/generator/ui/mesh_part_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/generator/text.h"

namespace artgen {
namespace {

const std::vector<BuiltPlane>& Planes() {
  static const std::vector<BuiltPlane> planes = [] {
    Font font;
    font.Open("Liberation Sans", "Bold");
    font.SetPixelSize(9);
    std::vector<BuiltPlane> p;
    for (const Aircraft& a : AllAircraft()) p.push_back(BuildPlane(a, font));
    return p;
  }();
  return planes;
}

TEST(MeshPartRenderer, EveryGroupFillsItsFrameCentredOnATransparentGround) {
  ASSERT_EQ(Planes().size(), 8u);
  const PartPictureRenderer render = ui::MakeMeshPartRenderer(Planes());
  // Sizes as the list rows and the base-model pictures ask for them.
  const struct {
    int group, view, width, height;
  } requests[] = {{kFuselageGroup, kSideView, 226, 98},
                  {kWingGroup, kTopView, 226, 98},
                  {kStabGroup, kTopView, 226, 97},
                  {kWholePlane, kTopView, 240, 212},
                  {kWholePlane, kSideView, 240, 240}};
  for (int model = 1; model <= 8; ++model)
    for (const auto& r : requests) {
      SCOPED_TRACE(testing::Message()
                   << "model " << model << " group " << r.group << " view " << r.view);
      const Image img = render(model, r.group, r.view, r.width, r.height);
      ASSERT_EQ(img.width, r.width);
      ASSERT_EQ(img.height, r.height);
      int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          if (img.At(x, y) >> 24) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
          }
      ASSERT_GE(x1, 0) << "nothing drawn";
      // Inside the frame with a margin, filling it along one axis at least.
      EXPECT_GT(x0, 0);
      EXPECT_GT(y0, 0);
      EXPECT_LT(x1, img.width - 1);
      EXPECT_LT(y1, img.height - 1);
      const double fillX = (x1 - x0 + 1.0) / img.width, fillY = (y1 - y0 + 1.0) / img.height;
      EXPECT_GT(std::max(fillX, fillY), 0.8);
      EXPECT_NEAR((x0 + x1) / 2.0, img.width / 2.0, 4.0);
      EXPECT_NEAR((y0 + y1) / 2.0, img.height / 2.0, 4.0);
    }
}

}  // namespace
}  // namespace artgen
