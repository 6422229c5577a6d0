// The strip's and the panel's layout tables against the art generator's control table, so the
// drawn art and the hit areas cannot drift apart.
#include "view/view_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/generator/ui/ui_layout.h"

namespace {

namespace ui = artgen::ui;

constexpr ui::Screen kScreens[] = {{640, 480}, {1150, 738}, {801, 601}, {1920, 1080}};

ui::Rect ScreenHit(const ui::Control& c, ui::Screen s) {
  return {ui::Eval(c.hit.x0, s), ui::Eval(c.hit.y0, s), ui::Eval(c.hit.x1, s),
          ui::Eval(c.hit.y1, s)};
}
view::Point DrawnAt(ui::ScreenPoint p, ui::Screen s) {
  return {ui::Eval(p.x, s), ui::Eval(p.y, s)};
}
ui::Rect AsArt(const view::Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
const ui::Variant* FindVariant(const std::string& control, int image) {
  for (const ui::Variant& v : ui::Variants())
    if (v.control == control && v.image == image) return &v;
  return nullptr;
}

TEST(LayoutAgainstArt, EveryStripButtonIsHitWhereTheStripArtDrawsIt) {
  for (ui::Screen s : kScreens) {
    const view::Point stripAt = {s.width + view::kStripAt.x, s.height + view::kStripAt.y};
    for (const view::StripButton& b : view::kStripButtons) {
      const ui::Control* c = ui::FindControl(b.name);
      ASSERT_NE(c, nullptr) << b.name;
      EXPECT_EQ(c->image, view::kStripBitmap) << b.name;
      EXPECT_EQ(DrawnAt(c->drawnAt, s), stripAt) << b.name;
      EXPECT_EQ(ScreenHit(*c, s), AsArt(view::StripArea(b.area, s.width, s.height)))
          << b.name << " at " << s.width << "x" << s.height;
      // Each button lies inside its group, so the group test never hides it.
      for (const view::StripGroupArea& g : view::kStripGroups)
        if (g.group == b.group) {
          const view::Rect area = view::StripArea(g.area, s.width, s.height);
          const view::Rect hit = view::StripArea(b.area, s.width, s.height);
          EXPECT_TRUE(area.Contains(hit.left, hit.top) &&
                      area.Contains(hit.right - 1, hit.bottom - 1))
              << b.name;
        }
    }
    const struct {
      const char* control;
      view::Point at;
    } bars[] = {{"P1", view::kUnderbarPlane1At}, {"P2", view::kUnderbarPlane2At}};
    for (const auto& bar : bars) {
      const ui::Variant* v = FindVariant(bar.control, view::kUnderbarBitmap);
      ASSERT_NE(v, nullptr) << bar.control;
      EXPECT_EQ(DrawnAt(v->drawnAt, s), (view::Point{s.width + bar.at.x, s.height + bar.at.y}));
    }
  }
}

TEST(LayoutAgainstArt, TheBoothsHelpAndNextStepAreHitWhereTheyAreDrawn) {
  for (ui::Screen s : kScreens) {
    const ui::Control* help = ui::FindControl("Booth Help");
    const ui::Control* next = ui::FindControl("Booth Next Step");
    ASSERT_TRUE(help && next);
    EXPECT_EQ(ScreenHit(*help, s),
              AsArt(view::BoothButtonArea(view::kBoothHelp, s.width, s.height)));
    EXPECT_EQ(ScreenHit(*next, s),
              AsArt(view::BoothButtonArea(view::kBoothNextStep, s.width, s.height)));
  }
}

TEST(LayoutAgainstArt, EveryPanelItemIsHitWhereThePanelArtDrawsIt) {
  for (ui::Screen s : kScreens) {
    const view::Point o = view::PanelOrigin(s.width, s.height);
    for (const view::PanelItem& item : view::kPanelItems) {
      const ui::Control* c = ui::FindControl(item.name);
      ASSERT_NE(c, nullptr) << item.name;
      EXPECT_EQ(c->image, view::kPanelBitmap) << item.name;
      EXPECT_EQ(DrawnAt(c->drawnAt, s), o) << item.name;
      EXPECT_EQ(ScreenHit(*c, s), AsArt(item.area.Moved(o.x, o.y)))
          << item.name << " at " << s.width << "x" << s.height;
      // Marks: check boxes get the tick over them, function buttons the frame around them.
      if (item.markY < 0) continue;
      const bool isFunction = item.area.left == 56;
      const int image = isFunction ? view::kSelectionFrameBitmap : view::kCheckMarkBitmap;
      const int x = isFunction ? view::kSelectionFrameX : view::kCheckMarkX;
      const ui::Variant* v = FindVariant(item.name, image);
      ASSERT_NE(v, nullptr) << item.name;
      EXPECT_EQ(DrawnAt(v->drawnAt, s), (view::Point{o.x + x, o.y + item.markY})) << item.name;
    }
    const struct {
      const char* control;
      int image;
      view::Rect lit;
    } lits[] = {{"OK", view::kOkLitBitmap, view::kOkLit},
                {"Cancel", view::kCancelLitBitmap, view::kCancelLit}};
    for (const auto& l : lits) {
      const ui::Variant* v = FindVariant(l.control, l.image);
      ASSERT_NE(v, nullptr) << l.control;
      const view::Point at = DrawnAt(v->drawnAt, s);
      EXPECT_EQ(at, (view::Point{o.x + l.lit.left, o.y + l.lit.top})) << l.control;
      EXPECT_EQ(v->art.Width(), l.lit.right - l.lit.left) << l.control;
      EXPECT_EQ(v->art.Height(), l.lit.bottom - l.lit.top) << l.control;
    }
    bool foundSpeed = false;
    for (const ui::TextSlot& t : ui::TextSlots()) {
      if (t.name != "Speed level") continue;
      foundSpeed = true;
      EXPECT_EQ(DrawnAt(t.textAt, s),
                (view::Point{o.x + view::kSpeedTextAt.x, o.y + view::kSpeedTextAt.y}));
    }
    EXPECT_TRUE(foundSpeed);
  }
}

TEST(PanelLayout, TheOriginUsesIntegerHalvesAndTheSpeedIsRightAligned) {
  EXPECT_EQ(view::PanelOrigin(640, 480), (view::Point{145, 15}));
  EXPECT_EQ(view::PanelOrigin(641, 481), (view::Point{145, 15}));
  EXPECT_EQ(view::PanelOrigin(1150, 738), (view::Point{400, 144}));
  EXPECT_STREQ(view::FormatSpeedLevel(6).text, " 6");
  EXPECT_STREQ(view::FormatSpeedLevel(1).text, " 1");
  EXPECT_STREQ(view::FormatSpeedLevel(10).text, "10");
}

}  // namespace
