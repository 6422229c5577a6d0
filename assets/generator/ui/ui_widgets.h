// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the interface art: palette, panels, bars and one drawing routine per control
// look. Controls are drawn hard-edged from a small palette each, so a click probe can tell a
// control's pixels from the panel under it.
#pragma once

#include <string_view>

#include "assets/generator/image.h"
#include "assets/generator/text.h"
#include "assets/generator/ui/ui_layout.h"

namespace artgen::ui {

constexpr uint32_t kKey = 0xFFFF00FFu;  // transparent wherever the program draws the bitmap

namespace colour {
// Blue buttons (white lettering).
constexpr uint32_t kBlueFace = Rgb(0x2A, 0x5C, 0xB8);
constexpr uint32_t kBlueLight = Rgb(0x7C, 0xA4, 0xE8);
constexpr uint32_t kBlueShade = Rgb(0x1A, 0x3E, 0x84);
constexpr uint32_t kBlueLine = Rgb(0x0E, 0x22, 0x52);
constexpr uint32_t kBlueLitFace = Rgb(0x4A, 0x84, 0xE4);
constexpr uint32_t kBlueLitLight = Rgb(0xB0, 0xCC, 0xF8);
constexpr uint32_t kWhite = Rgb(0xFF, 0xFF, 0xFF);
// Grey buttons and the pressed look.
constexpr uint32_t kGreyFace = Rgb(0xC8, 0xCC, 0xD4);
constexpr uint32_t kGreyLight = Rgb(0xF2, 0xF4, 0xF8);
constexpr uint32_t kGreyShade = Rgb(0x80, 0x84, 0x8E);
constexpr uint32_t kGreyLine = Rgb(0x3C, 0x40, 0x48);
constexpr uint32_t kGreyText = Rgb(0x14, 0x1C, 0x2C);
constexpr uint32_t kGreyLitFace = Rgb(0xE6, 0xEA, 0xF2);
constexpr uint32_t kGreyLitLine = Rgb(0x2A, 0x5C, 0xB8);
constexpr uint32_t kPressedFace = Rgb(0xA4, 0xA8, 0xB0);
constexpr uint32_t kPressedText = Rgb(0x24, 0x28, 0x30);
// Panels.
constexpr uint32_t kPanelFace = Rgb(0xD8, 0xDA, 0xE2);
constexpr uint32_t kPanelLine = Rgb(0x4A, 0x4E, 0x62);
constexpr uint32_t kPanelHeader = Rgb(0x6C, 0x72, 0x8C);
constexpr uint32_t kPanelText = Rgb(0x1A, 0x24, 0x40);
constexpr uint32_t kGroove = Rgb(0x9C, 0xA0, 0xAE);
// Choices (radio buttons with labels).
constexpr uint32_t kChoiceFace = Rgb(0xF0, 0xF2, 0xF6);
constexpr uint32_t kChoiceLine = Rgb(0x8C, 0x92, 0xA4);
constexpr uint32_t kChoiceLitFace = Rgb(0xFF, 0xE4, 0x96);
constexpr uint32_t kChoiceLitLine = Rgb(0xC0, 0x80, 0x10);
constexpr uint32_t kChoiceLitText = Rgb(0x4A, 0x24, 0x00);
constexpr uint32_t kRadioRing = Rgb(0x3C, 0x44, 0x58);
constexpr uint32_t kRadioWell = Rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kMarkerFace = Rgb(0xA8, 0xB6, 0xD4);
constexpr uint32_t kMarkerDot = Rgb(0x12, 0x34, 0x90);
// Check boxes.
constexpr uint32_t kBoxLine = Rgb(0x30, 0x36, 0x48);
constexpr uint32_t kBoxWell = Rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kTick = Rgb(0x10, 0x70, 0x28);
// Title bars.
constexpr uint32_t kBoothBar = Rgb(0x16, 0x24, 0x64);
constexpr uint32_t kBoothBarLight = Rgb(0x3E, 0x54, 0xA0);
constexpr uint32_t kBoothBarShade = Rgb(0x0A, 0x10, 0x34);
constexpr uint32_t kShopBar = Rgb(0x5C, 0x5E, 0x6C);
constexpr uint32_t kShopBarLight = Rgb(0x8E, 0x90, 0x9E);
constexpr uint32_t kShopBarShade = Rgb(0x34, 0x36, 0x40);
// Part lists.
constexpr uint32_t kListPanel = Rgb(0x24, 0x44, 0x88);
constexpr uint32_t kListPanelLine = Rgb(0x10, 0x20, 0x4C);
constexpr uint32_t kListRow = Rgb(0xDC, 0xE6, 0xF4);
constexpr uint32_t kListRowLine = Rgb(0x7A, 0x92, 0xBC);
constexpr uint32_t kListText = Rgb(0x10, 0x24, 0x4C);
constexpr uint32_t kSelect = Rgb(0xFF, 0xB4, 0x1E);
constexpr uint32_t kSelectLine = Rgb(0x8A, 0x4C, 0x00);
// Misc.
constexpr uint32_t kCloseFace = Rgb(0xC4, 0x30, 0x2C);
constexpr uint32_t kCloseLine = Rgb(0x5A, 0x10, 0x0E);
constexpr uint32_t kCloseLight = Rgb(0xEC, 0x80, 0x7C);
constexpr uint32_t kCloseShade = Rgb(0x8A, 0x1C, 0x18);
constexpr uint32_t kFrameBlue = Rgb(0x8C, 0xD0, 0xFF);
constexpr uint32_t kFrameBlueLine = Rgb(0x1C, 0x5C, 0xA8);
constexpr uint32_t kStripFace = Rgb(0x34, 0x3E, 0x58);
constexpr uint32_t kStripLine = Rgb(0x14, 0x1A, 0x2A);
constexpr uint32_t kStripGroove = Rgb(0x56, 0x62, 0x80);
constexpr uint32_t kUnderbar = Rgb(0xFF, 0xC0, 0x20);
constexpr uint32_t kUnderbarLine = Rgb(0x7A, 0x50, 0x00);
constexpr uint32_t kOrange = Rgb(0xFF, 0x8C, 0x10);
}  // namespace colour

// Liberation Sans in the weights the art uses. Opened once per generation.
struct Fonts {
  Font regular;
  Font bold;
  Font boldItalic;
  bool Open();
};

// A plate with a one-pixel outline, a light top/left edge and a shaded bottom/right edge.
void DrawBevel(Image& img, const Rect& r, uint32_t face, uint32_t light, uint32_t shade,
               uint32_t line, bool roundCorners);
// A flat panel with an outline and, when `title` is not empty, a header strip of `headerHeight`.
void DrawPanel(Image& img, const Rect& r, std::string_view title, int headerHeight, Fonts& fonts);
// An etched group frame with its title in the top edge.
void DrawGroup(Image& img, const Rect& r, std::string_view title, Fonts& fonts);
// A title bar across the top of a 256-wide tile, with an optional caption centred on it.
void DrawTitleBar(Image& img, int height, bool dark, std::string_view caption, Fonts& fonts);
// A sunken white field (value boxes).
void DrawField(Image& img, const Rect& r);

// Text centred in a box on its cap height (Liberation Sans capitals are 0.73 em).
void CentreText(Image& img, Font& font, int size, const Rect& box, std::string_view text,
                uint32_t colour, TextEdge edge = TextEdge::Hard, int threshold = 110);
// Text starting at x, centred vertically in [y0, y1).
void TextAt(Image& img, Font& font, int size, int x, int y0, int y1, std::string_view text,
            uint32_t colour, TextEdge edge = TextEdge::Hard, int threshold = 110);

// Draws one control of the given look into `r`.
void DrawLook(Image& img, const Rect& r, Look look, std::string_view label, Fonts& fonts);

// True when `argb` is one of the colours the look paints with. List rows hold a rendered
// picture, so any colour but the key and the list panel belongs to them.
bool IsLookColour(Look look, uint32_t argb);

}  // namespace artgen::ui
