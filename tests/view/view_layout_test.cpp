// SPDX-License-Identifier: GPL-3.0-or-later
// The strip's and the panel's layout tables against the generated art: drawn where the view
// draws them, the bitmaps cover the areas that take the clicks.
#include "view/view_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/assets/ui/art_cover.h"

namespace {

namespace ui = artgen::ui;
using art_cover::Box;

// A client size to try the layouts at; the strip and the panel are both placed from the width and
// height alone.
struct Size {
  int width, height;
};
// 801x601 is here for its odd sides: the panel's centring must halve them to whole pixels, and art
// and hit areas have to round the same way.
constexpr Size kScreens[] = {{640, 480}, {1150, 738}, {801, 601}, {1920, 1080}};

// The four edges keep their order and meaning. Right and bottom are exclusive, which is why the
// checks below take right - 1 and bottom - 1 as the last pixel.
Box AsBox(const common::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
// The share alone would accept a hole in the middle, so the centre is checked as well. With a
// share of 0.8, up to a fifth of the hit area may stay bare, for instance at rounded corners.
void ExpectCovered(const art_cover::Coverage& c, double share) {
  EXPECT_TRUE(c.centre);
  EXPECT_GE(c.share, share);
}

TEST(LayoutAgainstArt, TheDrawnStripCoversEveryButtonsHitArea) {
  for (Size s : kScreens) {
    // The strip hangs from the bottom-right corner: its offset is added to the full width and
    // height, so one offset serves every screen size.
    const int x = s.width + view::kStripAt.x, y = s.height + view::kStripAt.y;
    for (const view::StripButton& b : view::kStripButtons) {
      SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      // The layout table and the art are tied together by name alone. A button renamed on one side
      // stops the test here, before the pointer is used.
      const ui::Control* c = art_cover::ControlOf(b.name);
      ASSERT_NE(c, nullptr);
      const common::ScreenRect hit = view::StripArea(b.area, s.width, s.height);
      ExpectCovered(art_cover::Cover(view::kStripBitmap, x, y, AsBox(hit), c->look), 0.8);
      // Each button lies inside its group, so the group test never hides it.
      for (const view::StripGroupArea& g : view::kStripGroups)
        if (g.group == b.group) {
          // Both rectangles have upright sides, so holding the first and the last pixel of the
          // button proves that the group holds all of it.
          const common::ScreenRect area = view::StripArea(g.area, s.width, s.height);
          EXPECT_TRUE(area.Contains(hit.left, hit.top) &&
                      area.Contains(hit.right - 1, hit.bottom - 1));
        }
    }
    // The underbar lies just under the current plane's button, as wide as it or wider.
    const struct {
      // Must equal a name in kStripButtons, since the button is looked up by this text.
      const char* control;
      view::Point at;
    } bars[] = {{"P1", view::kUnderbarPlane1At}, {"P2", view::kUnderbarPlane2At}};
    for (const auto& bar : bars) {
      SCOPED_TRACE(bar.control);
      const view::StripButton* button = nullptr;
      // The names are plain character pointers, so one side becomes a std::string to compare the
      // text and not the addresses.
      for (const view::StripButton& b : view::kStripButtons)
        if (std::string(b.name) == bar.control) button = &b;
      ASSERT_NE(button, nullptr);
      const common::ScreenRect hit = view::StripArea(button->area, s.width, s.height);
      // Measures the painted part and not the whole bitmap, so a transparent margin cannot pass
      // for the bar.
      const Box drawn = art_cover::PaintedBounds(view::kUnderbarBitmap, s.width + bar.at.x,
                                                 s.height + bar.at.y, ui::Look::Underbar);
      EXPECT_LE(drawn.left, hit.left);
      EXPECT_GE(drawn.right, hit.right);
      // Together with the next check this allows a gap of 0 to 2 pixels: for a button whose bottom
      // edge is 700, the bar may start at 700, 701 or 702.
      EXPECT_GE(drawn.top, hit.bottom);
      EXPECT_LE(drawn.top - hit.bottom, 2);
    }
  }
}

TEST(LayoutAgainstArt, TheDrawnPanelCoversEveryItemsHitArea) {
  for (Size s : kScreens) {
    // Item areas, marks and text positions are all relative to this point, so each of them is
    // moved by it before use.
    const view::Point o = view::PanelOrigin(s.width, s.height);
    for (const view::PanelItem& item : view::kPanelItems) {
      SCOPED_TRACE(std::string(item.name) + " at " + std::to_string(s.width) + "x" +
                   std::to_string(s.height));
      const ui::Control* c = art_cover::ControlOf(item.name);
      ASSERT_NE(c, nullptr);
      const common::ScreenRect hit = item.area.Moved(o.x, o.y);
      ExpectCovered(art_cover::Cover(view::kPanelBitmap, o.x, o.y, AsBox(hit), c->look), 0.8);
      // Marks: check boxes get the tick over them, function buttons the frame around them.
      if (item.markY < 0) continue;
      // A negative markY has already skipped the items without a mark. For the rest, the look of
      // the art decides which of the two marks applies.
      if (c->look == ui::Look::CheckBox) {
        ExpectCovered(art_cover::Cover(view::kCheckMarkBitmap, o.x + view::kCheckMarkX,
                                       o.y + item.markY, AsBox(hit), ui::Look::CheckBoxTicked),
                      0.8);
      } else {
        // The frames share one x and differ only in markY, as all the framed buttons stand in one
        // column.
        const int fx = o.x + view::kSelectionFrameX, fy = o.y + item.markY;
        const Box frame =
            art_cover::PaintedBounds(view::kSelectionFrameBitmap, fx, fy, ui::Look::FunctionFrame);
        // The comparisons are strict, so the frame sticks out by at least one pixel on every side.
        // The two limits after it keep it tight: 1 to 4 pixels on the left and at the bottom.
        EXPECT_TRUE(frame.left < hit.left && frame.top < hit.top && frame.right > hit.right &&
                    frame.bottom > hit.bottom);
        EXPECT_LE(hit.left - frame.left, 4);
        EXPECT_LE(frame.bottom - hit.bottom, 4);
        // A ring: the button itself shows through.
        EXPECT_FALSE(art_cover::Cover(view::kSelectionFrameBitmap, fx, fy, AsBox(hit),
                                      ui::Look::FunctionFrame)
                         .centre);
      }
    }
    const struct {
      const char* control;
      int image;
      // Relative to the panel's origin, like the item areas; only its left and top are used, to
      // place the bitmap.
      common::ScreenRect lit;
    } lits[] = {{"OK", view::kOkLitBitmap, view::kOkLit},
                {"Cancel", view::kCancelLitBitmap, view::kCancelLit}};
    for (const auto& l : lits) {
      SCOPED_TRACE(l.control);
      const view::PanelItem* item = nullptr;
      for (const view::PanelItem& i : view::kPanelItems)
        if (std::string(i.name) == l.control) item = &i;
      ASSERT_NE(item, nullptr);
      const common::ScreenRect hit = item->area.Moved(o.x, o.y);
      // The highlight is one pixel narrower on each side than the click area.
      ExpectCovered(art_cover::Cover(l.image, o.x + l.lit.left, o.y + l.lit.top, AsBox(hit),
                                     ui::Look::BlueButtonLit),
                    0.95);
    }
    // The speed level is printed into a white field.
    const ui::TextSlot* speed = nullptr;
    for (const ui::TextSlot& t : ui::TextSlots())
      if (t.name == "Speed level") speed = &t;
    ASSERT_NE(speed, nullptr);
    const int tx = o.x + view::kSpeedTextAt.x, ty = o.y + view::kSpeedTextAt.y;
    // The bitmap is read directly, so the loop below turns screen positions back into bitmap
    // positions by subtracting the origin.
    const artgen::Image& panel = artgen::FindUiBitmap(art_cover::Art(), view::kPanelBitmap)->image;
    int white = 0;
    for (int y = ty; y < ty + speed->height; ++y)
      for (int x = tx; x < tx + speed->width; ++x)
        white += panel.At(x - o.x, y - o.y) == ui::colour::kWhite;
    // Every pixel of the slot has to be white; a single pixel of border or label inside it makes
    // the count fall short.
    EXPECT_EQ(white, speed->width * speed->height);
  }
}

// The expected origins fit a panel of 350 by 450: (640 - 350) / 2 = 145 and (480 - 450) / 2 = 15.
// At 641 by 481 the halves 145.5 and 15.5 drop their fraction and give the same point.
TEST(PanelLayout, TheOriginUsesIntegerHalvesAndTheSpeedIsRightAligned) {
  EXPECT_EQ(view::PanelOrigin(640, 480), (view::Point{145, 15}));
  EXPECT_EQ(view::PanelOrigin(641, 481), (view::Point{145, 15}));
  EXPECT_EQ(view::PanelOrigin(1150, 738), (view::Point{400, 144}));
  EXPECT_STREQ(view::FormatSpeedLevel(6).text, " 6");
  EXPECT_STREQ(view::FormatSpeedLevel(1).text, " 1");
  EXPECT_STREQ(view::FormatSpeedLevel(10).text, "10");
}

}  // namespace
