// SPDX-License-Identifier: GPL-3.0-or-later
// What the Design Workshop screen draws where, in each state of the middle area, on tall and
// short windows.
#include <gtest/gtest.h>

#include "shell/graphics/matrix.h"
#include "tests/workshop/workshop_fixture.h"
#include "workshop/workshop_layout.h"

namespace {

using Drawn = SpriteDrawn;

// One row of the table below: a state to put the program in and what the middle area and the mode
// marker must then show. The rest of the frame is the same in each state, so the test adds it
// itself.
struct ScreenCase {
  const char* name;
  // Runs after Start, since it writes into a program that already exists. The lambdas in the table
  // capture nothing, which lets them convert to plain function pointers.
  void (*setUp)(CDesignApp&);
  // The middle area's images, where o is the short-window offset.
  std::vector<Drawn> (*middle)(float o);
  // Also compared with the position the program stores, not just with the drawn image.
  int modeMarkerY;  // at o = 0; -1: no marker
  // 0 for the fuselage row, 1 for the wing, 2 for the stab. Stab Position at H = 649 gives 532 - 2
  // * 25 = 482.
  int markerShift;  // how many times o the marker moves up
  bool pageArrows;
};

// The tests pick rows by index and the suite takes its range from the table's size, so a new row
// is run without further changes.
const ScreenCase kCases[] = {
    {"no choice shows the base model's views", [](CDesignApp& a) { a.design.baseModel = 3; },
     [](float o) {
       return std::vector<Drawn>{{253, 447, 60 - o}, {254, 447, 324 - o}};
     },
     -1, 0, false},
    {"replace wing, page 1, current model framed",
     [](CDesignApp& a) {
       a.workshop.replaceWingOn() = 1;
       a.design.wingModel = 3;
     },
     [](float o) {
       // 216 is the frame around the current model. Rows are 123 apart, so model 3, third on its
       // page, sits 2 * 123 = 246 below the first.
       return std::vector<Drawn>{{214, 447, 60 - o}, {216, 447, 70 - o + 246}};
     },
     298, 1, true},
    {"replace wing, page 2, current model not on it",
     [](CDesignApp& a) {
       a.workshop.replaceWingOn() = 1;
       a.design.wingModel = 3;
       a.workshop.partListPage[1] = 2;
     },
     [](float o) {
       // Model 3 is on page 1, so page 2 must show the list without a frame.
       return std::vector<Drawn>{{291, 447, 60 - o}};
     },
     298, 1, true},
    {"replace fuselage, page 2, model 8 in the last row",
     [](CDesignApp& a) {
       a.workshop.replaceFuselageOn() = 1;
       a.design.fuselageModel = 8;
       a.workshop.partListPage[0] = 2;
     },
     [](float o) {
       // Page 2 starts at model 5, which puts model 8 in row 3 counted from zero: 3 * 123 = 369.
       return std::vector<Drawn>{{290, 447, 60 - o}, {216, 447, 70 - o + 369}};
     },
     120, 0, true},
    {"replace stab after a part was picked shows the note",
     [](CDesignApp& a) {
       a.workshop.replaceStabOn() = 1;
       a.workshop.partReplaced = 1;
     },
     [](float o) {
       // The note takes the place of the list, and the page arrows go with it.
       return std::vector<Drawn>{{257, 447, 60 - o}};
     },
     476, 2, false},
    {"change size of the wing", [](CDesignApp& a) { a.workshop.sizeWingOn() = 1; },
     [](float o) {
       return std::vector<Drawn>{{246, 447, 60 - o}};
     },
     326, 1, false},
    {"position of the stab", [](CDesignApp& a) { a.workshop.positionStabOn() = 1; },
     [](float o) {
       return std::vector<Drawn>{{247, 447, 60 - o}};
     },
     532, 2, false},
};

class WorkshopScreen : public WorkshopFixture,
                       public ::testing::WithParamInterface<std::tuple<int, int>> {};

// Each case at H = 650 and at H = 649 (where o = 25), in the order the frame draws them.
TEST_P(WorkshopScreen, DrawsEachImageAtItsPlace) {
  const auto [caseIndex, height] = GetParam();
  const ScreenCase& c = kCases[caseIndex];
  Start(1150, height);
  const float o = height < 650 ? 25 : 0;
  c.setUp(*app);
  // The corner lies outside the labels and the Help button, so the expected images are the unlit
  // ones.
  app->mouse.mouseX = app->mouse.mouseY = 0;
  // Drops whatever start-up drew, so the draws and the single clear checked below belong to this
  // frame alone.
  log->Clear();
  ASSERT_EQ(app->RenderDesignShop(), status::kOk);

  std::vector<Drawn> want;
  for (int i = 0; i < 6; ++i) want.push_back({193, 256.0f * i, 0});  // 1150 / 256 + 1 = 5.49
  want.push_back({192, 447, 0});
  for (const Drawn& d : c.middle(o)) want.push_back(d);
  // The three group panels move up by 0, 1 and 2 times o, the same steps as their markers.
  want.push_back({196, 175, 80});
  want.push_back({197, 175, 258 - o});
  want.push_back({198, 175, 436 - 2 * o});
  if (c.modeMarkerY >= 0) want.push_back({217, 235, c.modeMarkerY - c.markerShift * o});
  // Read after the frame, because drawing may move it. This checks only that the image follows the
  // stored value; the value itself is tested further down.
  const int baseMarker = app->workshop.baseMarkerY;
  want.push_back({199, 725, 80});
  want.push_back({217, 785, float(baseMarker)});
  // Help keeps its height in short windows, while Next Step moves by o and the page arrows by 2 *
  // o.
  want.push_back({210, 825, 460});
  want.push_back({211, 805, 532 - o});
  if (c.pageArrows) want.push_back({212, 720, 480 - 2 * o});
  EXPECT_EQ(SpriteDraws(), want) << c.name << ", H = " << height;
  if (c.modeMarkerY >= 0) {
    EXPECT_EQ(app->workshop.modeMarkerY, c.modeMarkerY - c.markerShift * int(o));
  }

  ASSERT_EQ(log->clears.size(), 1u);
  EXPECT_EQ(log->clears[0].color, 0xFF9090A0u);
  EXPECT_EQ(log->clears[0].z, 1.0f);
  EXPECT_EQ(log->clears[0].flags, gfx::clear::kTarget | gfx::clear::kZBuffer);
  EXPECT_FALSE(device()->inScene());
}

// Seven states at two heights make 14 tests. 650 is the lowest height without the offset, 649 the
// first with it.
INSTANTIATE_TEST_SUITE_P(Cases, WorkshopScreen,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Values(650, 649)));

using WorkshopScreenFrame = WorkshopFixture;

TEST_F(WorkshopScreenFrame, NoChoiceMovesTheBaseMarkerToTheBaseModel) {
  Start();
  app->design.baseModel = 6;
  ASSERT_EQ(app->RenderDesignShop(), status::kOk);
  // Base models are 28 apart starting at 124, so model 6 is at 264.
  EXPECT_EQ(app->workshop.baseMarkerY, 124 + 28 * 5);
}

// The label under the mouse is highlighted whether or not it is the active choice; the
// highlight's right and bottom edges are outside.
TEST_F(WorkshopScreenFrame, HoverHighlightsTheLabelUnderTheMouse) {
  Start(1150, 600);  // o = 25
  app->workshop.sizeWingOn() = 1;
  struct Probe {
    int x, y;
    std::vector<Drawn> lit;
  } probes[] = {
      {235, 120, {{242, 235, 120}}},            // fuselage Replace, top-left corner
      {324, 134, {{242, 235, 120}}},            // its last pixel
      {325, 134, {}},                           // right edge
      {324, 135, {}},                           // bottom edge
      {351, 301, {{241, 235, 301}}},            // wing Change size (active), 258 - 25 + 68
      {352, 301, {}},                           // its right edge at +117
      {300, 436 - 50 + 96, {{240, 235, 482}}},  // stab Position
      {900, 470, {}},
  };
  // Comparing the whole list also catches a second label lit at the same time; an empty list
  // demands that none is.
  for (const Probe& p : probes) {
    app->mouse.mouseX = p.x;
    app->mouse.mouseY = p.y;
    log->Clear();
    ASSERT_EQ(app->RenderDesignShop(), status::kOk);
    std::vector<Drawn> lit;
    for (const Drawn& d : SpriteDraws())
      if (d.resource >= 240 && d.resource <= 242) lit.push_back(d);
    EXPECT_EQ(lit, p.lit) << p.x << ", " << p.y;
  }
}

TEST_F(WorkshopScreenFrame, HelpLightsUpInsideItsButtonOnly) {
  Start();
  const struct {
    int x, y;
    int image;
  } probes[] = {
      {825, 460, 243}, {879, 478, 243}, {880, 470, 210}, {850, 479, 210}, {824, 470, 210}};
  for (const auto& p : probes) {
    app->mouse.mouseX = p.x;
    app->mouse.mouseY = p.y;
    log->Clear();
    ASSERT_EQ(app->RenderDesignShop(), status::kOk);
    // Stays 0 if neither image is drawn, which fails the comparison below.
    int help = 0;
    for (const Drawn& d : SpriteDraws())
      if (d.resource == 210 || d.resource == 243) {
        help = d.resource;
        EXPECT_EQ(d.x, 825);
        EXPECT_EQ(d.y, 460);
      }
    EXPECT_EQ(help, p.image) << p.x << ", " << p.y;
  }
}

// An odd width puts the images on half pixels; the title tiles follow the width.
TEST_F(WorkshopScreenFrame, OddWidthUsesTheExactHalf) {
  Start(1025, 700);
  ASSERT_EQ(app->RenderDesignShop(), status::kOk);
  const std::vector<Drawn> drawn = SpriteDraws();
  int tiles = 0;
  for (const Drawn& d : drawn) tiles += d.resource == 193;
  // Whole-number division would give 4 + 1 = 5 tiles and leave the last pixel column bare.
  EXPECT_EQ(tiles, 6);  // 1025 / 256 + 1 = 5.004
  // The title comes straight after the tiles, 128 left of the middle: 512.5 - 128 = 384.5.
  EXPECT_EQ(drawn[tiles], (Drawn{192, 384.5f, 0}));
}

// The preview keeps the groups' turn and scale, drops their placement, stands 15 ahead and
// 2.5 below the camera, and moves each group by its own changes in its own axes.
TEST_F(WorkshopScreenFrame, PreviewPlacesEachGroupInFrontOfTheCamera) {
  Start();
  // One group's size switch is enough to bring up the preview of all three groups.
  app->workshop.sizeFuselageOn() = 1;
  const gfx::Matrix turn = gfx::D3DXMatrixRotationYawPitchRoll(0.4f, -0.3f, 0.2f) *
                           gfx::D3DXMatrixScaling(1.2f, 0.8f, 1.0f);
  // Each group gets a different placement, so any part of it left in the result would show.
  app->view.fuselageWorld = turn * gfx::D3DXMatrixTranslation(3, 4, 5);
  app->view.wingWorld = turn * gfx::D3DXMatrixTranslation(-1, 2, 30);
  app->view.stabWorld = turn;
  // Pairs of z and y for fuselage, wing and stab in turn; the wing's 0.0 and 0.5 raise it by half
  // a unit.
  app->design.partPositionChange = {0.25f, -0.1f, 0.0f, 0.5f, -1.0f, 0.0f};
  ASSERT_EQ(app->RenderDesignShop(), status::kOk);
  const gfx::Matrix stand = gfx::D3DXMatrixTranslation(0, -2.5f, 15);
  auto expectNear = [](const gfx::Matrix& got, const gfx::Matrix& want, const char* name) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-5f) << name << " [" << r << "][" << c << "]";
  };
  // Vectors are multiplied from the left, so the leftmost matrix acts first: the change happens in
  // the group's own axes, is then turned and scaled with it, and the stand comes last.
  expectNear(app->view.fuselageWorld, gfx::D3DXMatrixTranslation(0, -0.1f, 0.25f) * turn * stand,
             "fuselage");
  expectNear(app->view.wingWorld, gfx::D3DXMatrixTranslation(0, 0.5f, 0) * turn * stand, "wing");
  expectNear(app->view.stabWorld, gfx::D3DXMatrixTranslation(0, 0, -1.0f) * turn * stand, "stab");
}

TEST_F(WorkshopScreenFrame, NoPreviewWithoutAChangeOrAPickedPart) {
  Start();
  app->view.fuselageWorld = gfx::D3DXMatrixTranslation(3, 4, 5);
  // The replace list is open but no part has been picked, so the matrix must come through the
  // frame exactly as it was set.
  app->workshop.replaceFuselageOn() = 1;
  ASSERT_EQ(app->RenderDesignShop(), status::kOk);
  EXPECT_EQ(app->view.fuselageWorld, gfx::D3DXMatrixTranslation(3, 4, 5));
}

}  // namespace
