// SPDX-License-Identifier: GPL-3.0-or-later
// Where the view button strip and the Control Panel draw their bitmaps and where their
// buttons are hit. Drawing, hit testing and the art generator all read these tables.
#pragma once

#include "common/screen_rect.h"
#include "shell/platform/window_system.h"

namespace view {

struct Point {
  int x = 0, y = 0;
  constexpr bool operator==(const Point&) const = default;
};

// --- View button strip: offsets from (W, H) ------------------------------------------------

constexpr int kStripBitmap = 164;
constexpr int kUnderbarBitmap = 179;
constexpr int kTitleBarBitmap = 221;
constexpr int kTitleCaptionBitmap = 245;

constexpr Point kStripAt{-300, -86};
constexpr Point kUnderbarPlane1At{-268, -54};
constexpr Point kUnderbarPlane2At{-226, -54};
constexpr int kTitleTileWidth = 256;
constexpr int kTitleCaptionHalfWidth = 128;

enum class StripGroup { PositionPad, RotationPad, ViewGroup };
struct StripGroupArea {
  StripGroup group;
  common::ScreenRect area;
};
constexpr StripGroupArea kStripGroups[] = {
    {StripGroup::PositionPad, {-171, -86, -112, -22}},
    {StripGroup::RotationPad, {-111, -86, -43, -22}},
    {StripGroup::ViewGroup, {-300, -86, -172, -22}},
};

enum class StripAction {
  Keys,  // a modifier (0 for none) and an arrow held while the button is
  TopView,
  SideView,
  BottomView,
  ResetView,
  SideBySide,
  Plane1,
  Plane2,
  AutoRotate,
  PaintBooth,
  DesignWorkshop,
};

struct StripButton {
  const char* name;
  StripGroup group;
  common::ScreenRect area;  // offsets from (W, H)
  StripAction action;
  int modifier = 0;
  int arrow = 0;
};

namespace vk = platform::vk;

// In the order they are tested.
constexpr StripButton kStripButtons[] = {
    {"Move left",
     StripGroup::PositionPad,
     {-169, -61, -161, -51},
     StripAction::Keys,
     vk::kControl,
     vk::kLeft},
    {"Move right",
     StripGroup::PositionPad,
     {-126, -61, -118, -51},
     StripAction::Keys,
     vk::kControl,
     vk::kRight},
    {"Move up",
     StripGroup::PositionPad,
     {-148, -82, -138, -74},
     StripAction::Keys,
     vk::kControl,
     vk::kUp},
    {"Move down",
     StripGroup::PositionPad,
     {-148, -39, -138, -31},
     StripAction::Keys,
     vk::kControl,
     vk::kDown},
    {"Move nearer",
     StripGroup::PositionPad,
     {-157, -49, -149, -43},
     StripAction::Keys,
     vk::kShift,
     vk::kDown},
    {"Move farther",
     StripGroup::PositionPad,
     {-138, -70, -130, -64},
     StripAction::Keys,
     vk::kShift,
     vk::kUp},
    {"Turn left", StripGroup::RotationPad, {-110, -61, -100, -53}, StripAction::Keys, 0, vk::kLeft},
    {"Turn right", StripGroup::RotationPad, {-55, -61, -45, -53}, StripAction::Keys, 0, vk::kRight},
    {"Roll left",
     StripGroup::RotationPad,
     {-81, -52, -73, -42},
     StripAction::Keys,
     vk::kShift,
     vk::kLeft},
    {"Roll right",
     StripGroup::RotationPad,
     {-82, -71, -74, -61},
     StripAction::Keys,
     vk::kShift,
     vk::kRight},
    {"Pitch up", StripGroup::RotationPad, {-92, -60, -82, -52}, StripAction::Keys, 0, vk::kUp},
    {"Pitch down", StripGroup::RotationPad, {-73, -60, -63, -52}, StripAction::Keys, 0, vk::kDown},
    {"Top view", StripGroup::ViewGroup, {-296, -78, -265, -49}, StripAction::TopView},
    {"Side view", StripGroup::ViewGroup, {-254, -78, -221, -62}, StripAction::SideView},
    {"Bottom view", StripGroup::ViewGroup, {-210, -78, -179, -49}, StripAction::BottomView},
    {"R", StripGroup::ViewGroup, {-256, -58, -244, -48}, StripAction::ResetView},
    {"2x", StripGroup::ViewGroup, {-233, -58, -218, -48}, StripAction::SideBySide},
    {"P1", StripGroup::ViewGroup, {-266, -43, -253, -32}, StripAction::Plane1},
    {"P2", StripGroup::ViewGroup, {-224, -43, -210, -32}, StripAction::Plane2},
    {"Auto-rotate", StripGroup::ViewGroup, {-246, -43, -230, -29}, StripAction::AutoRotate},
    {"PB", StripGroup::ViewGroup, {-295, -43, -278, -32}, StripAction::PaintBooth},
    {"DW", StripGroup::ViewGroup, {-197, -43, -177, -32}, StripAction::DesignWorkshop},
};

constexpr common::ScreenRect StripArea(const common::ScreenRect& offsets, int width, int height) {
  return offsets.Moved(width, height);
}

// The Paint Booth's Help and Next Step buttons: x from W, y from H/2 + (H/2)/2 (integer halves).
constexpr common::ScreenRect kBoothHelp{-254, 20, -199, 40};
constexpr common::ScreenRect kBoothNextStep{-160, 20, -47, 40};
constexpr int kBoothButtonsMinHeight = 601;  // they act only on windows taller than 600
constexpr common::ScreenRect BoothButtonArea(const common::ScreenRect& offsets, int width,
                                             int height) {
  return offsets.Moved(width, height / 2 + (height / 2) / 2);
}

// --- Control Panel: offsets from (X0, Y0) = (W/2 - 175, H/2 - 225) -------------------------

constexpr int kPanelBitmap = 182;
constexpr int kCheckMarkBitmap = 183;
constexpr int kSelectionFrameBitmap = 184;
constexpr int kOkLitBitmap = 185;
constexpr int kCancelLitBitmap = 186;

// The origin's offset from the integer halves of the width and height.
constexpr Point kPanelOffset{-175, -225};
constexpr Point PanelOrigin(int width, int height) {
  return {width / 2 + kPanelOffset.x, height / 2 + kPanelOffset.y};
}

// The highlighted OK and Cancel are one pixel narrower on each side than their click areas.
constexpr common::ScreenRect kOkLit{247, 100, 308, 120};
constexpr common::ScreenRect kCancelLit{247, 131, 308, 151};

constexpr int kCheckMarkX = 290;
constexpr int kSelectionFrameX = 53;
constexpr Point kSpeedTextAt{263, 363};
constexpr uint32_t kSpeedTextColour = 0xFF004080;

enum class PanelAction {
  Workshop,
  PaintBooth,
  ViewModel,
  FlyModel,
  SideBySide,
  Close,
  Background,
  Buttons,
  Plane1,
  Plane2,
  FramesPerSecond,
  SpeedUp,
  SpeedDown,
  RealFlight,
};

struct PanelItem {
  const char* name;
  common::ScreenRect area;  // offsets from the panel origin
  PanelAction action;
  int markY = -1;  // y of its check mark or selection frame, -1 when it has none
};

// In the order they are tested.
constexpr PanelItem kPanelItems[] = {
    {"Workshop", {56, 80, 129, 106}, PanelAction::Workshop, 77},
    {"PaintBooth", {56, 121, 129, 147}, PanelAction::PaintBooth, 118},
    {"View Model", {56, 162, 129, 188}, PanelAction::ViewModel, 159},
    {"Fly Model", {56, 203, 129, 229}, PanelAction::FlyModel, 200},
    {"Side by side", {56, 244, 129, 270}, PanelAction::SideBySide, 241},
    {"Close box", {322, 6, 342, 26}, PanelAction::Close},
    {"OK", {246, 100, 309, 120}, PanelAction::Close},
    {"Cancel", {246, 131, 309, 151}, PanelAction::Close},
    {"Background", {290, 198, 302, 209}, PanelAction::Background, 198},
    {"Buttons", {290, 215, 302, 226}, PanelAction::Buttons, 215},
    {"Plane #1", {290, 232, 302, 243}, PanelAction::Plane1, 232},
    {"Plane #2", {290, 249, 302, 260}, PanelAction::Plane2, 249},
    {"Frames/Sec", {290, 266, 302, 277}, PanelAction::FramesPerSecond, 266},
    {"Speed up", {287, 363, 295, 371}, PanelAction::SpeedUp},
    {"Speed down", {287, 374, 295, 382}, PanelAction::SpeedDown},
    // The flight model in place of the constant speed, in the Flying Speed group.
    {"Real flight", {290, 392, 302, 403}, PanelAction::RealFlight, 392},
};

constexpr const PanelItem* FindPanelItem(PanelAction action) {
  for (const PanelItem& item : kPanelItems)
    if (item.action == action) return &item;
  return nullptr;
}

// The speed level as the panel prints it: right-aligned in two character cells.
struct SpeedText {
  char text[12];
};
SpeedText FormatSpeedLevel(int level);

}  // namespace view
