// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLimits, EveryControlFitsAtTheMinimumAndOnePixelLessCutsOneOff) {
  const ClientSize least = MinimumClientSize();
  EXPECT_TRUE(AllControlsInside(least.width, least.height));
  EXPECT_FALSE(AllControlsInside(least.width - 1, least.height));
  EXPECT_FALSE(AllControlsInside(least.width, least.height - 1));
  // The sizes that were too small before: the workshop at 640 x 480, the booth's lower
  // buttons at 600 high, and the very small window.
  EXPECT_FALSE(AllControlsInside(640, 480));
  EXPECT_FALSE(AllControlsInside(1150, 600));
  EXPECT_FALSE(AllControlsInside(200, 150));
}

TEST(WindowLimits, TheMinimumComesFromTheTables) {
  // The workshop's group panels start 400 left of the middle; the booth's Help and Next Step
  // act only on windows taller than 600.
  EXPECT_EQ(MinimumClientSize(), (ClientSize{800, 601}));
}

TEST(WindowLimits, EveryLargerSizeFitsToo) {
  const ClientSize least = MinimumClientSize();
  // Across the workshop's short-window step (650) and up to a large desktop, in odd steps so
  // both parities of the halves are met.
  for (int w = least.width; w <= 3000; w += 37)
    for (int h = least.height; h <= 2000; h += 7)
      ASSERT_TRUE(AllControlsInside(w, h)) << w << "x" << h;
  for (int h = 640; h <= 660; ++h) EXPECT_TRUE(AllControlsInside(least.width, h)) << h;
}

TEST(WindowLimits, EveryScreenHasControlsListed) {
  int workshop = 0, booth = 0, strip = 0, panel = 0;
  for (const ControlArea& c : ControlAreas(1150, 738)) {
    workshop += c.name.rfind("workshop:", 0) == 0;
    booth += c.name.rfind("booth:", 0) == 0;
    strip += c.name.rfind("strip:", 0) == 0;
    panel += c.name.rfind("panel:", 0) == 0;
    EXPECT_LT(c.area.left, c.area.right) << c.name;
    EXPECT_LT(c.area.top, c.area.bottom) << c.name;
  }
  EXPECT_GT(workshop, 0);
  EXPECT_GT(booth, 0);
  EXPECT_GT(strip, 0);
  EXPECT_GT(panel, 0);
}

}  // namespace
