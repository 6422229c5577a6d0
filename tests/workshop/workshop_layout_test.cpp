// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop's tables against the generated art, and its value rules.
#include "workshop/workshop_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/catalogue.h"
#include "tests/assets/ui/art_cover.h"

namespace {

using namespace workshop;
using art_cover::Box;

// A press area, the control the art draws for it and where the program draws its image.
struct Named {
  std::string control;
  Area area;
  Place place;
};

std::vector<Named> NamedAreas() {
  std::vector<Named> out;
  const char* groups[3] = {"Fuselage", "Wing", "Horizontal Stab"};
  const char* choices[3] = {"Replace", "Change size", "Position"};
  for (int g = 0; g < 3; ++g)
    for (int c = 0; c < 3; ++c)
      out.push_back(
          {std::string(groups[g]) + " " + choices[c], kChoiceAreas[g][c], kGroupPanelPlaces[g]});
  const char* lists[3] = {"Fuselage", "Wing", "Stab"};
  for (int page = 0; page < 2; ++page)
    for (int g = 0; g < 3; ++g)
      for (int r = 0; r < 4; ++r)
        out.push_back({std::string(lists[g]) + " list " + ModelDisplayName(4 * page + r + 1).value,
                       kListRowAreas[r], kMiddlePlace});
  const char* sizeArrows[6] = {"Width up",    "Width down", "Length up",
                               "Length down", "Height up",  "Height down"};
  const char* positionArrows[4] = {"Forward", "Back", "Higher", "Lower"};
  for (int i = 0; i < 6; ++i) out.push_back({sizeArrows[i], kArrowAreas[i], kMiddlePlace});
  for (int i = 0; i < 4; ++i) out.push_back({positionArrows[i], kArrowAreas[i], kMiddlePlace});
  for (int i = 0; i < 8; ++i)
    out.push_back(
        {"Base Model " + ModelDisplayName(i + 1).value, BaseModelArea(i), kBasePanelPlace});
  out.push_back({"Page arrows", kPageArrowsArea, kPageArrowsPlace});
  out.push_back({"Workshop Help", kHelpArea, kHelpPlace});
  out.push_back({"Workshop Next Step", kNextStepArea, kNextStepPlace});
  out.push_back({"Open", kOpenArea, kBasePanelPlace});
  out.push_back({"Save Aircraft File", kSaveArea, kBasePanelPlace});
  return out;
}

// Even widths, where the exact half the workshop draws from is whole; short and tall windows.
struct Size {
  int width, height;
};
constexpr Size kScreens[] = {{1150, 738}, {1150, 650}, {1150, 649}, {800, 600}, {1600, 1200}};

Box AsBox(const common::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// Every press area is covered by its control, drawn where the workshop draws its image.
TEST(WorkshopLayout, TheDrawnArtCoversEveryPressArea) {
  for (const Named& n : NamedAreas()) {
    const artgen::ui::Control* c = art_cover::ControlOf(n.control);
    ASSERT_NE(c, nullptr) << n.control;
    for (const Size s : kScreens) {
      SCOPED_TRACE(n.control + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
      const Point at = At(n.place, s.width, s.height);
      const art_cover::Coverage cover = art_cover::Cover(
          c->image, int(at.x), int(at.y), AsBox(n.area.At(s.width, s.height)), c->look);
      EXPECT_TRUE(cover.centre);
      EXPECT_GE(cover.share, 0.8);
    }
  }
}

// The label highlights lie on the label plates the art draws, and light them whole.
TEST(WorkshopLayout, HoverAreasAreTheLabelPlatesTheArtDraws) {
  for (const Size s : {Size{1150, 738}, Size{1150, 649}})
    for (int g = 0; g < kGroupCount; ++g)
      for (int c = 0; c < kChoiceCount; ++c) {
        SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(c) + " at " +
                     std::to_string(s.height));
        const common::ScreenRect hover = ChoiceHoverArea(Group(g), Choice(c)).At(s.width, s.height);
        const Point panel = At(kGroupPanelPlaces[g], s.width, s.height);
        const art_cover::Coverage plate =
            art_cover::Cover(image::kGroupPanels[g], int(panel.x), int(panel.y), AsBox(hover),
                             artgen::ui::Look::Choice);
        EXPECT_EQ(plate.share, 1.0);
        // The plate ends where the highlight does.
        const Box right{hover.right, hover.top, hover.right + 1, hover.bottom};
        EXPECT_EQ(art_cover::Cover(image::kGroupPanels[g], int(panel.x), int(panel.y), right,
                                   artgen::ui::Look::Choice)
                      .share,
                  0.0);
        const art_cover::Coverage lit =
            art_cover::Cover(image::kHighlights[c], hover.left, hover.top, AsBox(hover),
                             artgen::ui::Look::ChoiceLit);
        EXPECT_EQ(lit.share, 1.0);
      }
}

TEST(WorkshopLayout, ShortWindowsMoveTheLowerRowsUp) {
  EXPECT_EQ(kChoiceAreas[kWing][kReplace].At(1150, 650).top, 298);
  EXPECT_EQ(kChoiceAreas[kWing][kReplace].At(1150, 649).top, 273);
  EXPECT_EQ(kChoiceAreas[kStab][kPosition].At(1150, 649).top, 482);
  EXPECT_EQ(kPageArrowsArea.At(1150, 649), (common::ScreenRect{720, 430, 752, 507}));
  EXPECT_EQ(kHelpArea.At(1150, 649), (common::ScreenRect{825, 460, 881, 480}));
  EXPECT_EQ(ModeMarkerY(kStab, kChangeSize, 600), 454);
  EXPECT_EQ(BaseMarkerY(8), 320);
}

// Values are whole steps; two-digit negatives move left to stay in their box.
TEST(WorkshopLayout, PanelValuesShowWholeStepsAndShiftWideNegatives) {
  // w = 575, o = 0.
  const auto position = PositionPanelTexts(kWing, -0.5f, -0.5f, 1150, 700);
  ASSERT_EQ(position.size(), 3u);
  EXPECT_EQ(position[0], (PanelText{555, 92, 0xFFA03000, "Wing"}));
  EXPECT_EQ(position[1], (PanelText{591, 130, 0xFF004080, "10"}));   // z -0.5: 10 towards the nose
  EXPECT_EQ(position[2], (PanelText{588, 175, 0xFF004080, "-10"}));  // y -0.5
  const auto back = PositionPanelTexts(kStab, 0.5f, 0.45f, 1150, 600);
  EXPECT_EQ(back[0], (PanelText{515, 67, 0xFFA03000, "Horizontal Stab"}));
  EXPECT_EQ(back[1], (PanelText{588, 105, 0xFF004080, "-10"}));
  EXPECT_EQ(back[2], (PanelText{591, 150, 0xFF004080, " 9"}));

  // Width, Length, Height rows from x, z, y; odd widths keep the exact half.
  const auto size = SizePanelTexts(kFuselage, {2.5f, -0.950000167f, 0.25f}, 1151, 650);
  ASSERT_EQ(size.size(), 4u);
  EXPECT_EQ(size[0], (PanelText{539.5f, 92, 0xFFA03000, "Fuselage"}));
  EXPECT_EQ(size[1], (PanelText{591.5f, 130, 0xFF004080, "50"}));
  EXPECT_EQ(size[2], (PanelText{591.5f, 175, 0xFF004080, " 5"}));
  EXPECT_EQ(size[3], (PanelText{591.5f, 220, 0xFF004080, "-19"}));
}

TEST(WorkshopLayout, ValuesAHairOffZeroShowAsZero) {
  float v = 0;
  for (int i = 0; i < 7; ++i) StepUp(&v);
  for (int i = 0; i < 7; ++i) StepDown(&v, ChangeKind::Size);
  ASSERT_NE(v, 0.0f) << "single-precision steps do not come back to zero";
  EXPECT_EQ(FormatSteps(20.0f * v), " 0");
  EXPECT_EQ(FormatSteps(-20.0f * v), " 0");
  EXPECT_EQ(FormatSteps(-0.0f), " 0");
  EXPECT_EQ(FormatSteps(22.999998f), "23");
  EXPECT_EQ(FormatSteps(-49.99997f), "-50");
}

TEST(WorkshopLayout, StepsTestTheLimitBeforeTheStep) {
  float v = 0;
  int ups = 0;
  while (StepUp(&v)) ++ups;
  EXPECT_EQ(ups, 50);
  EXPECT_EQ(v, 2.4999988f);
  float s = 0;
  int downs = 0;
  while (StepDown(&s, ChangeKind::Size)) ++downs;
  EXPECT_EQ(downs, 19);
  EXPECT_EQ(s, -0.950000167f);
  float p = 0;
  downs = 0;
  while (StepDown(&p, ChangeKind::Position)) ++downs;
  EXPECT_EQ(downs, 50);
  EXPECT_EQ(p, -2.4999988f);
}

// Read from a file, -0.95 is a hair above the single-precision limit; one more step would
// make the group's scale zero.
TEST(WorkshopLayout, AValueFromAFileStopsAtTheSameWholeSteps) {
  float s = float(0.05 * -18);
  int downs = 0;
  while (StepDown(&s, ChangeKind::Size)) ++downs;
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(FormatSteps(20.0f * s), "-19");
  float offGrid = -0.94999993f;  // a file value stepped down and up again
  ASSERT_GT(offGrid, kSizeLowerLimit);
  EXPECT_FALSE(StepDown(&offGrid, ChangeKind::Size));
  float top = float(0.05 * 49);
  EXPECT_FALSE(StepUp(&top));
  float high = 2.4499998f;
  EXPECT_TRUE(StepUp(&high));
  EXPECT_EQ(FormatSteps(20.0f * high), "50");
}

}  // namespace
