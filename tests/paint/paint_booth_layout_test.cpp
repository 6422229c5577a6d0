// The booth's hit areas and drawing positions against the art generator's control table, so
// the drawn buttons and the areas that take their clicks cannot drift apart.
#include "paint/paint_booth_layout.h"

#include <gtest/gtest.h>

#include "assets/generator/ui/ui_layout.h"

namespace {

using paint::BoothArea;

const artgen::ui::Screen kScreens[] = {{1150, 738}, {800, 600},   {801, 601},
                                       {640, 480},  {1920, 1080}, {1024, 767}};

TEST(PaintBoothLayout, HitAreasAreTheButtonsOfTheArt) {
  const struct {
    BoothArea area;
    const char* control;
  } buttons[] = {{BoothArea::Color, "Color"},
                 {BoothArea::Next, "Next"},
                 {BoothArea::Prev, "Prev"},
                 {BoothArea::Undo, "Undo"}};
  for (const auto& s : kScreens)
    for (const auto& b : buttons) {
      const artgen::ui::Control* c = artgen::ui::FindControl(b.control);
      ASSERT_NE(c, nullptr) << b.control;
      ASSERT_TRUE(c->hasHit);
      const paint::ScreenRect ours = paint::BoothHitRect(b.area, s.width, s.height);
      const paint::ScreenRect art{Eval(c->hit.x0, s), Eval(c->hit.y0, s), Eval(c->hit.x1, s),
                                  Eval(c->hit.y1, s)};
      EXPECT_EQ(ours, art) << b.control << " at " << s.width << "x" << s.height;
      // The row is drawn where the art expects its bitmap.
      EXPECT_EQ(s.width + paint::kBoothImageLeft + paint::kBoothRowLeft, Eval(c->drawnAt.x, s));
      EXPECT_EQ(s.height / 2 + paint::kBoothRowTop, Eval(c->drawnAt.y, s));
    }
  // Save is drawn in the row but takes no click of the booth.
  const artgen::ui::Control* save = artgen::ui::FindControl("Save");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->hasHit);
  const artgen::ui::Screen s{1150, 738};
  const int x = Eval(save->drawnAt.x, s) + (save->art.x0 + save->art.x1) / 2;
  const int y = Eval(save->drawnAt.y, s) + (save->art.y0 + save->art.y1) / 2;
  EXPECT_FALSE(paint::BoothAreaAt(x, y, s.width, s.height).has_value());
}

TEST(PaintBoothLayout, PressedLooksAndLowerButtonsLieWhereTheArtDrawsThem) {
  const char* names[4] = {"Color", "Next", "Prev", "Undo"};
  for (const auto& s : kScreens) {
    const int left = s.width + paint::kBoothImageLeft;
    for (int b = 0; b < 4; ++b) {
      bool found = false;
      for (const artgen::ui::Variant& v : artgen::ui::Variants())
        if (v.control == names[b] && v.role == artgen::ui::VariantRole::Covers) {
          found = true;
          EXPECT_EQ(left + paint::kBoothPressedLeft[b], Eval(v.drawnAt.x, s)) << names[b];
          EXPECT_EQ(s.height / 2 + paint::kBoothRowTop, Eval(v.drawnAt.y, s)) << names[b];
        }
      EXPECT_TRUE(found) << names[b];
    }
    const struct {
      const char* control;
      int left;
    } lower[] = {{"Booth Help", paint::kBoothHelpLeft},
                 {"Booth Next Step", paint::kBoothNextStepLeft}};
    for (const auto& l : lower) {
      const artgen::ui::Control* c = artgen::ui::FindControl(l.control);
      ASSERT_NE(c, nullptr) << l.control;
      EXPECT_EQ(left + l.left, Eval(c->drawnAt.x, s)) << l.control;
      EXPECT_EQ(paint::BoothLowerButtonsTop(s.height), Eval(c->drawnAt.y, s)) << l.control;
    }
  }
}

TEST(PaintBoothLayout, AreasAreTestedInOrderAndExcludeTheirRightAndBottomEdges) {
  // The image area and the button row do not overlap, so order only matters at the edges.
  constexpr int W = 800, H = 601, h = H / 2;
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
      {W - 120, h + 120, std::nullopt},  // gap, Save
  };
  for (const auto& p : probes)
    EXPECT_EQ(paint::BoothAreaAt(p.x, p.y, W, H), p.area) << p.x - W << "," << p.y - h;
}

}  // namespace
