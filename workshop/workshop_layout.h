// SPDX-License-Identifier: GPL-3.0-or-later
// The Design Workshop screen's geometry and rules as plain data: where each image is drawn,
// where each press lands, how a value steps and how it is shown. The screen's drawing and its
// click handler both read these tables, and the art generator draws its art from them, so what
// is drawn and what reacts cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/screen_rect.h"

namespace workshop {

// Windows lower than 650 pixels move the lower rows up by this much (once or twice).
constexpr int ShortOffset(int height) {
  return height < 650 ? 25 : 0;
}

enum Group { kFuselage = 0, kWing = 1, kStab = 2 };
constexpr int kGroupCount = 3;
enum Choice { kReplace = 0, kChangeSize = 1, kPosition = 2 };
constexpr int kChoiceCount = 3;

// A screen area with x measured from the integer half of the width and y from the top, moved
// up by `shift` times the short-window offset.
struct Area {
  int left, top, right, bottom, shift;
  constexpr common::ScreenRect At(int width, int height) const {
    const int v = width / 2, o = ShortOffset(height);
    return {v + left, top - shift * o, v + right, bottom - shift * o};
  }
};

// --- Press areas ------------------------------------------------------------------------

// The choices of the three group panels, [group][choice].
constexpr Area kChoiceAreas[kGroupCount][kChoiceCount] = {
    {{-340, 120, -250, 135, 0}, {-340, 148, -225, 163, 0}, {-340, 176, -245, 191, 0}},
    {{-340, 298, -250, 313, 1}, {-340, 326, -225, 341, 1}, {-340, 354, -245, 369, 1}},
    {{-340, 476, -250, 491, 2}, {-340, 504, -225, 519, 2}, {-340, 532, -245, 547, 2}},
};

// The four rows of a replacement list.
constexpr Area kListRowAreas[4] = {{-118, 70, 118, 192, 1},
                                   {-118, 194, 118, 316, 1},
                                   {-118, 318, 118, 439, 1},
                                   {-118, 441, 118, 562, 1}};

// The value arrows of the size and position panels: row 1 up, row 1 down, row 2 up, ...
constexpr int kArrowCount = 6;
constexpr Area kArrowAreas[kArrowCount] = {{63, 126, 76, 137, 1}, {63, 141, 76, 152, 1},
                                           {63, 171, 76, 182, 1}, {63, 186, 76, 197, 1},
                                           {63, 215, 76, 226, 1}, {63, 230, 76, 241, 1}};

// Row i (0..7) of the Base Model list.
constexpr Area BaseModelArea(int i) {
  return {210, 124 + 28 * i, 310, 139 + 28 * i, 0};
}
constexpr Area kPageArrowsArea{145, 480, 177, 557, 2};
constexpr Area kHelpArea{250, 460, 306, 480, 0};
constexpr Area kNextStepArea{230, 532, 358, 564, 1};
constexpr Area kOpenArea{220, 396, 261, 415, 0};
constexpr Area kSaveArea{288, 396, 329, 415, 0};

// --- Hover areas (drawing only) ---------------------------------------------------------

// A rectangle measured from the exact half of the width, its corners truncated on use.
struct HoverArea {
  float left, top, right, bottom;
  int shift;
  common::ScreenRect At(int width, int height) const;
};
constexpr HoverArea kHelpHoverArea{250, 460, 305, 479, 0};

// --- Drawing positions ------------------------------------------------------------------

// An image position: x from the exact half of the width, y moved up by shift times o.
struct Place {
  float dx, y;
  int shift;
};
struct Point {
  float x, y;
  bool operator==(const Point&) const = default;
};
Point At(Place place, int width, int height);

constexpr Place kCaptionPlace{-128, 0, 0};
constexpr Place kMiddlePlace{-128, 60, 1};
constexpr Place kSideViewPlace{-128, 324, 1};
constexpr Place kGroupPanelPlaces[kGroupCount] = {{-400, 80, 0}, {-400, 258, 1}, {-400, 436, 2}};
// Offsets of a panel's three labels (and their highlights) from the panel's corner.
constexpr float kChoiceLabelDx = 60;
constexpr float kChoiceLabelDy[kChoiceCount] = {40, 68, 96};
constexpr float kChoiceLabelWidth[kChoiceCount] = {90, 117, 90};
constexpr float kChoiceLabelHeight = 15;
constexpr float kModeMarkerDx = -340;
constexpr Place kBasePanelPlace{150, 80, 0};
constexpr float kBaseMarkerDx = 210;
constexpr Place kHelpPlace{250, 460, 0};
constexpr Place kNextStepPlace{230, 532, 1};
constexpr Place kPageArrowsPlace{145, 480, 2};
// The selection frame over list row k (0..3).
constexpr Place SelectionFramePlace(int k) {
  return {-128, 70.0f + 123.0f * float(k), 1};
}
constexpr int kTitleTileWidth = 256;

// The three labels of each group panel (Replace, Change size, Position), where their
// highlights are drawn.
constexpr HoverArea ChoiceHoverArea(Group group, Choice choice) {
  const Place panel = kGroupPanelPlaces[group];
  const float left = panel.dx + kChoiceLabelDx, top = panel.y + kChoiceLabelDy[choice];
  return {left, top, left + kChoiceLabelWidth[choice], top + kChoiceLabelHeight, panel.shift};
}

// The marker's y on the chosen label of a group panel: the top of that label's press area.
constexpr int ModeMarkerY(Group group, Choice choice, int height) {
  return kChoiceAreas[group][choice].At(0, height).top;
}
// The marker's y on Base Model row `model` (1..8).
constexpr int BaseMarkerY(int model) {
  return BaseModelArea(model - 1).top;
}

// --- Images -----------------------------------------------------------------------------

namespace image {
constexpr int kTitleTile = 193;
constexpr int kCaption = 192;
constexpr int kGroupPanels[kGroupCount] = {196, 197, 198};
// Highlighted labels, [choice].
constexpr int kHighlights[kChoiceCount] = {242, 241, 240};
constexpr int kMarker = 217;
constexpr int kBasePanel = 199;
constexpr int kHelp = 210;
constexpr int kHelpLit = 243;
constexpr int kNextStep = 211;
constexpr int kPageArrows = 212;
// Replacement lists, [page - 1][group].
constexpr int kListPages[2][kGroupCount] = {{213, 214, 215}, {290, 291, 292}};
constexpr int kSelectionFrame = 216;
constexpr int kReplacedNote = 257;
constexpr int kSizePanel = 246;
constexpr int kPositionPanel = 247;
// Top and side views of base models 1..8.
constexpr int kBaseViews[8][2] = {{194, 195}, {218, 219}, {253, 254}, {255, 256},
                                  {282, 283}, {284, 285}, {286, 287}, {288, 289}};
}  // namespace image

// --- Commands ---------------------------------------------------------------------------

// Replace commands for models 1..8, [group][model - 1].
constexpr int kReplaceCommands[kGroupCount][8] = {
    {40057, 40058, 40070, 40071, 40076, 40077, 40078, 40079},
    {40059, 40060, 40072, 40073, 40080, 40081, 40082, 40083},
    {40061, 40062, 40074, 40075, 40084, 40085, 40086, 40087},
};
// Models commands for base models 1..8.
constexpr int kModelCommands[8] = {40064, 40017, 40068, 40069, 40088, 40089, 40090, 40091};

// The list page (1 or 2) that shows `model`, and its row there (0..3).
constexpr int ListPageOf(int model) {
  return model >= 5 ? 2 : 1;
}
constexpr int ListRowOf(int model) {
  return (model - 1) % 4;
}

// --- Values -----------------------------------------------------------------------------

constexpr float kStep = 0.05f;
// A value grows while below the upper limit and shrinks while above its kind's lower limit;
// the test comes before the step and, like the step, is made in single precision. From zero
// that allows sizes -19..50 steps and positions -50..50; a value read from a file lies a hair
// off the grid of accumulated steps, so no step may pass those bounds either (a size of -20
// steps would flatten its group).
enum class ChangeKind { Size, Position };
constexpr float kUpperLimit = 2.45f;
constexpr float kSizeLowerLimit = -0.95f;
constexpr float kPositionLowerLimit = -2.45f;
constexpr int kMaxSteps = 50;
constexpr int kMinSizeSteps = -19;
constexpr int kMinPositionSteps = -50;
// Each returns true when the value changed.
bool StepUp(float* value);
bool StepDown(float* value, ChangeKind kind);

// Text printed over the size or position panel.
struct PanelText {
  float x, y;
  uint32_t colour;
  std::string text;
  bool operator==(const PanelText&) const = default;
};
constexpr uint32_t kGroupNameColour = 0xFFA03000;
constexpr uint32_t kValueColour = 0xFF004080;
// Where the texts are printed: x from the exact half of the width, y moved up by o. The group
// names are centred over the panel by hand.
constexpr float kGroupNameDx[kGroupCount] = {-36, -20, -60};
constexpr float kGroupNameY = 92;
constexpr float kValueDx = 16;
// A two-digit negative value starts further left to stay inside its box.
constexpr float kWideValueDx = 13;
constexpr float kValueRowY[3] = {130, 175, 220};

// A change as the panels show it: the whole number of steps, "%2.0f" of the product.
std::string FormatSteps(float product);
// The group's name and its Width, Length and Height values; size = the group's x, y, z.
std::vector<PanelText> SizePanelTexts(Group group, const std::array<float, 3>& size, int width,
                                      int height);
// The group's name and its Forward/Back and Higher/Lower values.
std::vector<PanelText> PositionPanelTexts(Group group, float zChange, float yChange, int width,
                                          int height);

}  // namespace workshop
