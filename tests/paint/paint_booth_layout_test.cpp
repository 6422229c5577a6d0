// SPDX-License-Identifier: GPL-3.0-or-later
// The booth's hit areas and drawing positions against the generated art: drawn where the
// booth draws them, the buttons cover the areas that take their clicks.
#include "paint/paint_booth_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/assets/ui/art_cover.h"
#include "view/view_layout.h"

namespace {

using art_cover::Box;
using artgen::ui::Look;
using paint::BoothArea;

struct Size {
  int width, height;
};
// The odd heights 601 and 767 matter because positions hang from height / 2, which rounds down:
// 601 gives 300. Drawing and hit testing must round alike, or they part by a pixel.
const Size kScreens[] = {{1150, 738}, {800, 600},   {801, 601},
                         {640, 480},  {1920, 1080}, {1024, 767}};

// Copies the edges unchanged and in the same order, so right and bottom keep whatever meaning the
// hit rectangle gives them.
Box AsBox(const common::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The order is significant: the pressed-look test uses the position in this table as the index
// into paint::kBoothPressedLeft. Save is not listed because its area is checked through its art
// box instead.
const struct {
  BoothArea area;
  const char* control;
} kButtons[] = {{BoothArea::Color, "Color"},
                {BoothArea::Next, "Next"},
                {BoothArea::Prev, "Prev"},
                {BoothArea::Undo, "Undo"}};

TEST(PaintBoothLayout, TheDrawnButtonRowCoversEveryButtonsHitArea) {
  for (const Size& s : kScreens)
    for (const auto& b : kButtons) {
      SCOPED_TRACE(std::string(b.control) + " at " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      const artgen::ui::Control* c = art_cover::ControlOf(b.control);
      ASSERT_NE(c, nullptr);
      // Origin of the whole row image, not of one button. Horizontal offsets count from the
      // screen's right edge and vertical ones from its middle line, so the row moves with the
      // window size.
      const int x = s.width + paint::kBoothImageLeft + paint::kBoothRowLeft;
      const int y = s.height / 2 + paint::kBoothRowTop;
      const art_cover::Coverage cover = art_cover::Cover(
          c->image, x, y, AsBox(paint::BoothHitRect(b.area, s.width, s.height)), Look::BlueButton);
      // The buttons fill rows 1 to 21 of their 25-row areas.
      EXPECT_TRUE(cover.centre);
      // 21 drawn rows out of 25 give at most 0.84, so the 0.8 limit leaves little room for missing
      // columns or a shifted row.
      EXPECT_GE(cover.share, 0.8);
    }
  // Save takes its clicks where the row draws it.
  const artgen::ui::Control* save = art_cover::ControlOf("Save");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->hasHit);
  for (const Size& s : kScreens) {
    const int x = s.width + paint::kBoothImageLeft + paint::kBoothRowLeft;
    const int y = s.height / 2 + paint::kBoothRowTop;
    // The box here is the art's own, moved to the row's origin, so this shows that the button look
    // fills that box. The link to the click area comes from the next check.
    const art_cover::Coverage cover = art_cover::Cover(
        save->image, x, y, {x + save->art.x0, y + save->art.y0, x + save->art.x1, y + save->art.y1},
        Look::BlueButton);
    EXPECT_GE(cover.share, 0.9);
    // Only the middle of the drawn button is probed; the exact edges of the Save area are covered
    // by the probe table in the last test.
    EXPECT_EQ(paint::BoothAreaAt(x + (save->art.x0 + save->art.x1) / 2,
                                 y + (save->art.y0 + save->art.y1) / 2, s.width, s.height),
              paint::BoothArea::Save);
  }
}

TEST(PaintBoothLayout, PressedLooksAndLowerButtonsCoverTheirHitAreasWhereTheyAreDrawn) {
  for (const Size& s : kScreens) {
    const int left = s.width + paint::kBoothImageLeft;
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(kButtons[b].control);
      // Zero stands for no variant found. If several variants match, the last one wins.
      int image = 0;
      for (const artgen::ui::Variant& v : artgen::ui::Variants())
        if (v.control == kButtons[b].control && v.role == artgen::ui::VariantRole::Covers)
          image = v.image;
      ASSERT_NE(image, 0);
      // Each pressed picture has its own left offset, added to the image area's left without the
      // row offset, but shares the row's top.
      const art_cover::Coverage cover = art_cover::Cover(
          image, left + paint::kBoothPressedLeft[b], s.height / 2 + paint::kBoothRowTop,
          AsBox(paint::BoothHitRect(kButtons[b].area, s.width, s.height)), Look::PressedButton);
      EXPECT_TRUE(cover.centre);
      EXPECT_GE(cover.share, 0.8);
    }
    // Help and Next Step: drawn by the booth, their clicks taken by the view.
    const struct {
      const char* control;
      int left;
      common::ScreenRect hit;
    } lower[] = {{"Booth Help", paint::kBoothHelpLeft, view::kBoothHelp},
                 {"Booth Next Step", paint::kBoothNextStepLeft, view::kBoothNextStep}};
    // Drawing offsets come from paint and hit rectangles from view, so a change to either one
    // alone shows up here.
    for (const auto& l : lower) {
      SCOPED_TRACE(l.control);
      const artgen::ui::Control* c = art_cover::ControlOf(l.control);
      ASSERT_NE(c, nullptr);
      const common::ScreenRect hit = view::BoothButtonArea(l.hit, s.width, s.height);
      const art_cover::Coverage cover =
          art_cover::Cover(c->image, left + l.left, paint::BoothLowerButtonsTop(s.height),
                           {hit.left, hit.top, hit.right, hit.bottom}, Look::GreyButton);
      EXPECT_TRUE(cover.centre);
      EXPECT_GE(cover.share, 0.95);
    }
  }
}

TEST(PaintBoothLayout, AreasAreTestedInOrderAndExcludeTheirRightAndBottomEdges) {
  // The image area and the button row do not overlap, so order only matters at the edges.
  constexpr int W = 800, H = 601, h = H / 2;
  // Probes pair the first and last pixel inside an area with the first pixel outside. With W =
  // 800, Color takes x from 505 to 544 and 545 already belongs to nothing. No value means that no
  // area takes the click.
  const struct {
    int x, y;
    std::optional<BoothArea> area;
  } probes[] = {
      {W - 300, h - 160, BoothArea::Image},
      {W - 45, h + 95, BoothArea::Image},
      {W - 44, h, std::nullopt},
      {W - 100, h + 96, std::nullopt},
      {W - 301, h, std::nullopt},
      {W - 100, h - 161, std::nullopt},
      {W - 295, h + 108, BoothArea::Color},
      {W - 256, h + 132, BoothArea::Color},
      {W - 255, h + 120, std::nullopt},
      {W - 280, h + 133, std::nullopt},
      {W - 243, h + 108, BoothArea::Next},
      {W - 205, h + 132, BoothArea::Next},
      {W - 204, h + 120, std::nullopt},
      {W - 220, h + 133, std::nullopt},
      {W - 192, h + 108, BoothArea::Prev},
      {W - 151, h + 132, BoothArea::Prev},
      {W - 150, h + 120, std::nullopt},
      {W - 170, h + 133, std::nullopt},
      {W - 90, h + 108, BoothArea::Undo},
      {W - 52, h + 132, BoothArea::Undo},
      {W - 51, h + 120, std::nullopt},
      {W - 70, h + 133, std::nullopt},
      {W - 296, h + 120, std::nullopt},
      {W - 141, h + 108, BoothArea::Save},
      {W - 101, h + 132, BoothArea::Save},
      {W - 100, h + 120, std::nullopt},
      {W - 142, h + 120, std::nullopt},
      {W - 120, h + 133, std::nullopt},
      {W - 295, h + 136, BoothArea::Trim},
      {W - 255, h + 160, BoothArea::Trim},
      {W - 254, h + 150, std::nullopt},
      {W - 280, h + 161, std::nullopt},
  };
  // A failure prints the offsets used in the table, such as -295,108, rather than screen
  // positions.
  for (const auto& p : probes)
    EXPECT_EQ(paint::BoothAreaAt(p.x, p.y, W, H), p.area) << p.x - W << "," << p.y - h;
}

}  // namespace
