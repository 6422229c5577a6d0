// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace artgen::ui {

using namespace colour;

// Paints the widgets of the interface art into an image with flat fills, polygons and text, and
// tells which colours belong to which look. DrawLook picks a private painter by look; the painters
// build shapes by overpainting, so their fills must keep their order. Labels go through
// CurrentSize, which shrinks the text to the room there is, then through CentreText or TextAt.
// Each font carries its current pixel size from call to call, so a measurement counts only for the
// size set last. Opening loads the three styles in turn and stops at the first failure.
// IsLookColour repeats the painters' palettes and must change with them.
bool Fonts::Open() {
  return regular.Open("Liberation Sans", "Regular") && bold.Open("Liberation Sans", "Bold") &&
         boldItalic.Open("Liberation Sans", "Bold Italic");
}

namespace {

// Four one-pixel strips that lie wholly inside `r`: right and bottom are exclusive, so the far
// strips start at x1 - 1 and y1 - 1. The interior is left as it was, which lets DrawFrame ring an
// area without covering it.
void Frame(Image& img, const Rect& r, uint32_t c) {
  FillRect(img, r.x0, r.y0, r.x1, r.y0 + 1, c);
  FillRect(img, r.x0, r.y1 - 1, r.x1, r.y1, c);
  FillRect(img, r.x0, r.y0, r.x0 + 1, r.y1, c);
  FillRect(img, r.x1 - 1, r.y0, r.x1, r.y1, c);
}

Rect Inset(const Rect& r, int d) {
  return {r.x0 + d, r.y0 + d, r.x1 - d, r.y1 - d};
}

// The largest size up to `size` at which the text fits `width`; leaves the font at it.
int CurrentSize(Font& font, std::string_view text, int size, int width) {
  // Tries one pixel less each time and stops at the first size that fits, so a text that fits at
  // once keeps the size asked for.
  for (; size > 7; --size) {
    font.SetPixelSize(size);
    if (font.Measure(text).width <= width) return size;
  }
  // Size 7 is the floor. It is returned without being measured, so a text in a very narrow box can
  // still be wider than `width`.
  return size;
}

// Only a starting size chosen from the plate's height; DrawLabel lets CurrentSize reduce it to
// suit the width. A plate 20 high starts at 12, one 28 high at 15.
int LabelSize(int height) {
  if (height >= 28) return 15;
  if (height >= 19) return 12;
  if (height >= 14) return 11;
  return 10;
}

void Triangle(Image& img, PointF a, PointF b, PointF c, uint32_t colour) {
  const PointF p[3] = {a, b, c};
  FillPolygon(img, p, colour);
}

// A solid arrowhead inside `r` pointing the given way (dx, dy in -1..1).
void ArrowGlyph(Image& img, const Rect& r, int dx, int dy, uint32_t colour) {
  // Screen y grows downward, so dy < 0 points up. The straight arrows put their tip at the middle
  // of one side, while the two diagonal ones are right-angled triangles filling the corner they
  // point to. Up-left and down-right match no case and draw nothing.
  const double x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (dx == 0 && dy < 0) Triangle(img, {x0, y1}, {x1, y1}, {cx, y0}, colour);
  if (dx == 0 && dy > 0) Triangle(img, {x0, y0}, {x1, y0}, {cx, y1}, colour);
  if (dy == 0 && dx < 0) Triangle(img, {x1, y0}, {x1, y1}, {x0, cy}, colour);
  if (dy == 0 && dx > 0) Triangle(img, {x0, y0}, {x0, y1}, {x1, cy}, colour);
  if (dx > 0 && dy < 0) Triangle(img, {x1, y0}, {x0, y0}, {x1, y1}, colour);
  if (dx < 0 && dy > 0) Triangle(img, {x0, y1}, {x0, y0}, {x1, y1}, colour);
}

// Plane silhouettes for the view buttons, in a box of the given rectangle.
void PlaneFromAbove(Image& img, const Rect& r, uint32_t body, uint32_t detail) {
  const double cx = (r.x0 + r.x1) / 2.0, w = r.Width(), h = r.Height();
  const double y0 = r.y0;
  // fx counts half widths from the centre line and fy counts the height from the top, so -1 to 1
  // spans the whole box: in a box 20 wide the wing reaches 10 to each side.
  auto P = [&](double fx, double fy) { return PointF{cx + fx * w / 2, y0 + fy * h}; };
  // Fuselage, wing, stab; nose at the top.
  const PointF fuselage[] = {P(-0.09, 0.02), P(0.09, 0.02),  P(0.11, 0.3),
                             P(0.06, 0.92),  P(-0.06, 0.92), P(-0.11, 0.3)};
  const PointF wing[] = {P(-1.0, 0.3), P(1.0, 0.3), P(1.0, 0.48), P(-1.0, 0.48)};
  const PointF stab[] = {P(-0.45, 0.78), P(0.45, 0.78), P(0.45, 0.9), P(-0.45, 0.9)};
  FillPolygon(img, wing, body);
  FillPolygon(img, stab, body);
  FillPolygon(img, fuselage, body);
  // The canopy goes on last or the fuselage would cover it. Passing the same colour for both
  // leaves it out, which is how the view from below gets a plain underside.
  if (detail != body) FillEllipse(img, cx, y0 + 0.22 * h, w * 0.05, h * 0.06, detail);
}

void PlaneFromSide(Image& img, const Rect& r, uint32_t body, uint32_t canopy) {
  const double x0 = r.x0, w = r.Width(), y0 = r.y0, h = r.Height();
  // Unlike the view from above, fx runs from 0 at the left edge to 1 at the right, so the two sets
  // of fractions cannot be exchanged.
  auto P = [&](double fx, double fy) { return PointF{x0 + fx * w, y0 + fy * h}; };
  // Nose to the left.
  const PointF fuselage[] = {P(0.02, 0.45), P(0.12, 0.3),  P(0.45, 0.32), P(0.98, 0.42),
                             P(0.98, 0.55), P(0.45, 0.75), P(0.1, 0.7)};
  const PointF fin[] = {P(0.8, 0.45), P(0.88, 0.02), P(0.98, 0.02), P(0.98, 0.45)};
  const PointF wing[] = {P(0.28, 0.58), P(0.52, 0.58), P(0.52, 0.72), P(0.28, 0.72)};
  FillPolygon(img, fuselage, body);
  FillPolygon(img, fin, body);
  FillPolygon(img, wing, body);
  FillEllipse(img, x0 + 0.33 * w, y0 + 0.3 * h, 0.09 * w, 0.16 * h, canopy);
}

}  // namespace

void TextAt(Image& img, Font& font, int size, int x, int y0, int y1, std::string_view text,
            uint32_t colour, TextEdge edge, int threshold) {
  font.SetPixelSize(size);
  // Takes capitals to be 0.73 of the pixel size and centres that height between y0 and y1, so
  // descenders do not push the text up. Size 12 gives 9; in a band from 0 to 20 the baseline is
  // (20 + 9 + 1) / 2 = 15, with 6 rows above the capitals and 5 below.
  const int cap = static_cast<int>(std::lround(size * 0.73));
  const int baseline = y0 + (y1 - y0 + cap + 1) / 2;
  font.Draw(img, x, baseline, text, colour, edge, threshold);
}

void CentreText(Image& img, Font& font, int size, const Rect& box, std::string_view text,
                uint32_t colour, TextEdge edge, int threshold) {
  // The size must be set before measuring, as the font may still hold the one from an earlier
  // call.
  font.SetPixelSize(size);
  const int w = font.Measure(text).width;
  // An odd spare pixel goes to the left: text 41 wide in a box of 50 starts 5 in and leaves 4 at
  // the right. Nothing is clipped here, so a text wider than the box sticks out at both ends.
  TextAt(img, font, size, box.x0 + (box.Width() - w + 1) / 2, box.y0, box.y1, text, colour, edge,
         threshold);
}

void DrawBevel(Image& img, const Rect& r, uint32_t face, uint32_t light, uint32_t shade,
               uint32_t line, bool roundCorners) {
  if (r.Empty()) return;
  // Rounding costs one pixel at each corner and is dropped when either side is under 14, so small
  // plates stay square even if the caller asks for round ones.
  const bool round = roundCorners && r.Width() >= 14 && r.Height() >= 14;
  uint32_t corners[4] = {};
  const int cx[4] = {r.x0, r.x1 - 1, r.x0, r.x1 - 1};
  const int cy[4] = {r.y0, r.y0, r.y1 - 1, r.y1 - 1};
  // The corner pixels have to be read before the fills below overwrite them; putting them back at
  // the end lets the background show through and makes the corners look round.
  if (round)
    for (int i = 0; i < 4; ++i)
      if (img.Contains(cx[i], cy[i])) corners[i] = img.At(cx[i], cy[i]);
  FillRect(img, r.x0, r.y0, r.x1, r.y1, line);
  const Rect in = Inset(r, 1);
  FillRect(img, in.x0, in.y0, in.x1, in.y1, face);
  // Below 4 by 4 inside the outline, light and shade would leave little or no face, so such a
  // plate stays flat.
  if (in.Width() >= 4 && in.Height() >= 4) {
    FillRect(img, in.x0, in.y0, in.x1, in.y0 + 1, light);
    FillRect(img, in.x0, in.y0, in.x0 + 1, in.y1, light);
    // Shade comes after light and takes the bottom left pixel, while the right strip starts one
    // row down so that the top right pixel stays light. Swapping the two colours makes the plate
    // look sunken, as the pressed button does.
    FillRect(img, in.x0, in.y1 - 1, in.x1, in.y1, shade);
    FillRect(img, in.x1 - 1, in.y0 + 1, in.x1, in.y1, shade);
  }
  if (round)
    for (int i = 0; i < 4; ++i) img.Set(cx[i], cy[i], corners[i]);
}

void DrawPanel(Image& img, const Rect& r, std::string_view title, int headerHeight, Fonts& fonts) {
  DrawBevel(img, r, kPanelFace, kWhite, kGroove, kPanelLine, true);
  if (title.empty()) return;
  // The header starts one pixel inside the outline, so it leaves the rounded corners alone. With a
  // headerHeight of 20 it fills rows 1 to 19 of the panel, and the dividing line takes row 20.
  const Rect head{r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y0 + headerHeight};
  FillRect(img, head.x0, head.y0, head.x1, head.y1, kPanelHeader);
  FillRect(img, head.x0, head.y1, head.x1, head.y1 + 1, kPanelLine);
  CentreText(img, fonts.bold, CurrentSize(fonts.bold, title, 14, head.Width() - 8), head, title,
             kWhite, TextEdge::Smooth);
}

void DrawGroup(Image& img, const Rect& r, std::string_view title, Fonts& fonts) {
  Frame(img, r, kGroove);
  // The white copy, one pixel right and down, turns the outline into an etched groove. It also
  // reaches one pixel beyond `r` at the right and bottom.
  Frame(img, r.Moved(1, 1), kWhite);
  if (title.empty()) return;
  fonts.bold.SetPixelSize(12);
  const TextMetrics m = fonts.bold.Measure(title);
  // Clears a gap in both top lines for the title, with 4 pixels to spare on each side of the text.
  // The patch begins 6 rows above `r`, so the group needs that room, and its colour fits only on a
  // panel face.
  FillRect(img, r.x0 + 8, r.y0 - 6, r.x0 + 16 + m.width, r.y0 + 7, kPanelFace);
  fonts.bold.Draw(img, r.x0 + 12, r.y0 + 4, title, kPanelText, TextEdge::Smooth);
}

void DrawTitleBar(Image& img, int height, bool dark, std::string_view caption, Fonts& fonts) {
  const uint32_t face = dark ? kBoothBar : kShopBar;
  const uint32_t light = dark ? kBoothBarLight : kShopBarLight;
  const uint32_t shade = dark ? kBoothBarShade : kShopBarShade;
  FillRect(img, 0, 0, img.width, height, face);
  FillRect(img, 0, 0, img.width, 1, light);
  FillRect(img, 0, height - 2, img.width, height - 1, shade);
  FillRect(img, 0, height - 1, img.width, height, dark ? kBoothBarShade : kShopBarShade);
  if (caption.empty()) return;
  // The caption is centred above the two bottom shade rows, not in the full height, and keeps at
  // least 8 pixels free on each side unless it is already at the smallest size.
  CentreText(img, fonts.bold, CurrentSize(fonts.bold, caption, 16, img.width - 16),
             {0, 0, img.width, height - 2}, caption, kWhite, TextEdge::Smooth);
}

void DrawField(Image& img, const Rect& r) {
  // Each fill leaves a strip of the one before: the light colour stays at the right and bottom,
  // the shade at the top and left, which makes the white area look sunken.
  FillRect(img, r.x0, r.y0, r.x1, r.y1, kGreyLight);
  FillRect(img, r.x0, r.y0, r.x1 - 1, r.y1 - 1, kGreyShade);
  FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, kWhite);
}

namespace {

void DrawLabel(Image& img, const Rect& r, std::string_view label, Fonts& fonts, uint32_t colour) {
  if (label.empty()) return;
  CentreText(img, fonts.bold, CurrentSize(fonts.bold, label, LabelSize(r.Height()), r.Width() - 4),
             r, label, colour);
}

void DrawBlueButton(Image& img, const Rect& r, bool lit, std::string_view label, Fonts& fonts) {
  if (r.Height() < 14) {
    // Too small for a bevel: the lettering needs every inner pixel.
    FillRect(img, r.x0, r.y0, r.x1, r.y1, kBlueLine);
    FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, lit ? kBlueLitFace : kBlueFace);
    const int fit = CurrentSize(fonts.bold, label, 10, r.Width() - 3);
    CentreText(img, fonts.bold, fit, {r.x0 + 1, r.y0, r.x1, r.y1}, label, kWhite, TextEdge::Hard,
               80);
    return;
  }
  DrawBevel(img, r, lit ? kBlueLitFace : kBlueFace, lit ? kBlueLitLight : kBlueLight, kBlueShade,
            kBlueLine, true);
  DrawLabel(img, r, label, fonts, kWhite);
}

void DrawGreyButton(Image& img, const Rect& r, bool lit, std::string_view label, Fonts& fonts) {
  DrawBevel(img, r, lit ? kGreyLitFace : kGreyFace, kGreyLight, kGreyShade,
            lit ? kGreyLitLine : kGreyLine, true);
  // The label itself selects the arrow, so the text passed in must match exactly; with other
  // wording the button is drawn as a plain one.
  if (label != "Next Step") {
    DrawLabel(img, r, label, fonts, kGreyText);
    return;
  }
  // Lettering with an arrow pointing on to the next step.
  const int size = LabelSize(r.Height());
  const int arrowW = r.Height() >= 28 ? 14 : 10;
  // Called for the size it leaves in the font, which the measurement below relies on. The 14 kept
  // free beside the arrow are the gap of 6 and 4 at each end.
  CurrentSize(fonts.bold, label, size, r.Width() - arrowW - 14);
  const int textW = fonts.bold.Measure(label).width;
  // Text, gap and arrow are centred as one block. On a button 120 wide and 30 high the arrow is
  // 14; a text of 70 makes 90 in all, so the text starts at 15, the arrow at 91, and 15 remain at
  // the right.
  const int total = textW + 6 + arrowW;
  const int x = r.x0 + (r.Width() - total) / 2;
  TextAt(img, fonts.bold, CurrentSize(fonts.bold, label, size, r.Width() - arrowW - 14), x, r.y0,
         r.y1, label, kGreyText);
  const int ah = arrowW;
  const int cy = (r.y0 + r.y1) / 2;
  const Rect a{x + textW + 6, cy - ah / 2, x + textW + 6 + arrowW, cy - ah / 2 + ah};
  // The shaft runs to half the arrow's width but the head already starts at a third, so the two
  // overlap and no gap can show: for a width of 14 the shaft covers 0 to 7 and the head 4 to 14.
  FillRect(img, a.x0, cy - ah / 6, a.x0 + arrowW / 2, cy + ah / 6 + 1, kGreyText);
  ArrowGlyph(img, {a.x0 + arrowW / 3, a.y0, a.x1, a.y1 + 1}, 1, 0, kGreyText);
}

void DrawRadio(Image& img, const Rect& r, bool dot) {
  // The centre comes from the fixed cell size and not from `r`, so it is 12 right of and 8 below
  // the top left corner on plates of any size. That keeps a marker's ring exactly over the
  // choice's ring when both start at the same point.
  const double cx = r.x0 + kRadioCellWidth / 2.0, cy = r.y0 + kRadioCellHeight / 2.0;
  FillEllipse(img, cx, cy, 6, 6, kRadioRing);
  FillEllipse(img, cx, cy, 4.6, 4.6, kRadioWell);
  if (dot) FillEllipse(img, cx, cy, 3, 3, kMarkerDot);
}

void DrawChoice(Image& img, const Rect& r, bool lit, std::string_view label, Fonts& fonts) {
  FillRect(img, r.x0, r.y0, r.x1, r.y1, lit ? kChoiceLitLine : kChoiceLine);
  FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, lit ? kChoiceLitFace : kChoiceFace);
  DrawRadio(img, r, false);
  if (label.empty()) return;
  // The label begins where the radio cell ends and is shrunk to leave 4 pixels at the right; it is
  // centred on the whole plate height.
  TextAt(img, fonts.bold, CurrentSize(fonts.bold, label, 12, r.Width() - kRadioCellWidth - 4),
         r.x0 + kRadioCellWidth, r.y0, r.y1, label, lit ? kChoiceLitText : kPanelText);
}

// The left cell of a choice plate, pushed in: outline on three sides (the plate goes on).
void DrawRadioMarker(Image& img, const Rect& r) {
  FillRect(img, r.x0, r.y0, r.x1, r.y1, kChoiceLine);
  FillRect(img, r.x0 + 1, r.y0 + 1, r.x1, r.y1 - 1, kMarkerFace);
  DrawRadio(img, r, true);
}

void DrawCheckBox(Image& img, const Rect& r, bool ticked) {
  FillRect(img, r.x0, r.y0, r.x1, r.y1, kBoxLine);
  FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, kBoxWell);
  if (!ticked) return;
  const double x0 = r.x0 + 2, y0 = r.y0 + 1.5, w = r.Width() - 4, h = r.Height() - 3;
  // The two strokes share their lower point, so the tick has no break. In a box of 13 by 13 it
  // goes from (2.5, 6.5) to (5.6, 11) and up to (11.5, 2).
  FillBand(img, {x0 + 0.5, y0 + h * 0.5}, {x0 + w * 0.4, y0 + h - 0.5}, 2.2, kTick);
  FillBand(img, {x0 + w * 0.4, y0 + h - 0.5}, {x0 + w + 0.5, y0 + 0.5}, 2.2, kTick);
}

void DrawArrow(Image& img, const Rect& r, Look look) {
  // Small plates: an outline and a flat face, so the arrowhead gets every inner pixel.
  const bool small = std::min(r.Width(), r.Height()) < 12;
  if (small) {
    FillRect(img, r.x0, r.y0, r.x1, r.y1, kBlueLine);
    FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, kBlueFace);
  } else {
    DrawBevel(img, r, kBlueFace, kBlueLight, kBlueShade, kBlueLine, false);
  }
  // Turns the look into a direction. Only the two diagonal looks get both parts non-zero, and they
  // leave early through ArrowGlyph; the code after that relies on exactly one of dx and dy being
  // zero.
  const int dx = look == Look::ArrowLeft || look == Look::ArrowDownLeft   ? -1
                 : look == Look::ArrowRight || look == Look::ArrowUpRight ? 1
                                                                          : 0;
  const int dy = look == Look::ArrowUp || look == Look::ArrowUpRight      ? -1
                 : look == Look::ArrowDown || look == Look::ArrowDownLeft ? 1
                                                                          : 0;
  if (dx != 0 && dy != 0) {
    ArrowGlyph(img, Inset(r, 1), dx, dy, kWhite);
    return;
  }
  // Arrowheads a little wider than tall read best; keep them centred on the plate.
  const double cx = (r.x0 + r.x1) / 2.0, cy = (r.y0 + r.y1) / 2.0;
  // The shorter side sets the size, less the one-pixel outline at both ends. For an up arrow on a
  // 9 by 9 plate half is 3.5, along 3.1 and across 3.3, so the tip is at y 1.4, the base at about
  // 6.7, and the base spans x 1.2 to 7.8.
  const double half = (std::min(r.Width(), r.Height()) - 2) / 2.0;
  const double along = half - (small ? 0.4 : 1.5), across = half - (small ? 0.2 : 1.0);
  // Tip at +along in the arrow's direction, base at -along*0.7.
  const double tx = cx + dx * along, ty = cy + dy * along;
  const double bx = cx - dx * along * 0.7, by = cy - dy * along * 0.7;
  // The base spreads at right angles to the direction: sideways for a vertical arrow, up and down
  // for a horizontal one.
  const double px = dy != 0 ? across : 0, py = dx != 0 ? across : 0;
  Triangle(img, {tx, ty}, {bx + px, by + py}, {bx - px, by - py}, kWhite);
}

void DrawArrowPair(Image& img, const Rect& r) {
  DrawBevel(img, r, kBlueFace, kBlueLight, kBlueShade, kBlueLine, true);
  const int mid = r.y0 + r.Height() / 2;
  // A dark row closes the upper button and a light row opens the lower one, so a single bevel
  // reads as two buttons.
  FillRect(img, r.x0 + 1, mid, r.x1 - 1, mid + 1, kBlueLine);
  FillRect(img, r.x0 + 1, mid + 1, r.x1 - 1, mid + 2, kBlueLight);
  const int cx = (r.x0 + r.x1) / 2;
  // Both heads keep 12 rows free above and below within their halves; the lower one counts from
  // the light row, hence the 13. A block 60 high has its heads at rows 12 to 18 and 43 to 48, and
  // one under 51 leaves the lower head no height.
  ArrowGlyph(img, {cx - 9, r.y0 + 12, cx + 9, mid - 12}, 0, -1, kWhite);
  ArrowGlyph(img, {cx - 9, mid + 13, cx + 9, r.y1 - 12}, 0, 1, kWhite);
}

void DrawCloseBox(Image& img, const Rect& r) {
  DrawBevel(img, r, kCloseFace, kCloseLight, kCloseShade, kCloseLine, true);
  // Distance of the stroke ends from each edge, so the box has to be more than 11 wide and high
  // for the cross to have any extent.
  const double m = 5.5;
  FillBand(img, {r.x0 + m, r.y0 + m}, {r.x1 - m, r.y1 - m}, 2.4, kWhite);
  FillBand(img, {r.x1 - m, r.y0 + m}, {r.x0 + m, r.y1 - m}, 2.4, kWhite);
}

void DrawViewButton(Image& img, const Rect& r, Look look) {
  DrawBevel(img, r, kBlueFace, kBlueLight, kBlueShade, kBlueLine, true);
  if (look == Look::ViewSide) {
    PlaneFromSide(img, {r.x0 + 3, r.y0 + 2, r.x1 - 3, r.y1 - 2}, kWhite, kBlueShade);
    return;
  }
  const Rect in = Inset(r, 3);
  if (look == Look::ViewTop) {
    PlaneFromAbove(img, in, kWhite, kBlueShade);
    return;
  }
  // From below: the underside in the light tone with the white wheels showing.
  PlaneFromAbove(img, in, kBlueLight, kBlueLight);
  const double cx = (in.x0 + in.x1) / 2.0;
  // The wheels must follow the plane or it would hide them. The fractions are tied to the shape in
  // PlaneFromAbove: 0.39 is the middle of the wing, which spans 0.3 to 0.48, and 0.86 falls on the
  // tail. Moving either there means moving the wheels here.
  FillEllipse(img, cx - in.Width() * 0.22, in.y0 + in.Height() * 0.39, 1.6, 1.6, kWhite);
  FillEllipse(img, cx + in.Width() * 0.22, in.y0 + in.Height() * 0.39, 1.6, 1.6, kWhite);
  FillEllipse(img, cx, in.y0 + in.Height() * 0.86, 1.2, 1.2, kWhite);
}

// A ring open at the top right, its arrowhead pointing on clockwise.
void DrawAutoRotate(Image& img, const Rect& r) {
  DrawBevel(img, r, kBlueFace, kBlueLight, kBlueShade, kBlueLine, true);
  const double cx = (r.x0 + r.x1) / 2.0, cy = (r.y0 + r.y1) / 2.0 + 0.5;
  const double rad = std::min(r.Width(), r.Height()) / 2.0 - 2.0;
  const Rect in = Inset(r, 2);
  // The ring is a white disc with a smaller disc of the face colour on top, which leaves a band
  // 1.8 wide.
  FillEllipse(img, cx, cy, rad, rad, kWhite);
  FillEllipse(img, cx, cy, rad - 1.8, rad - 1.8, kBlueFace);
  // Wipes out the upper right quarter of the ring, staying 2 pixels inside the plate to spare the
  // bevel. The arrowhead has to come afterwards, since it sits at the top, where the gap begins,
  // and reaches into it.
  FillRect(img, static_cast<int>(cx), in.y0, in.x1, static_cast<int>(cy), kBlueFace);
  Triangle(img, {cx - 0.5, cy - rad - 2.2}, {cx - 0.5, cy - rad + 3.2}, {cx + 3.0, cy - rad + 0.5},
           kWhite);
}

void DrawFrame(Image& img, const Rect& r, bool blue) {
  const uint32_t face = blue ? kFrameBlue : kSelect;
  const uint32_t line = blue ? kFrameBlueLine : kSelectLine;
  uint32_t corners[4];
  const int cx[4] = {r.x0, r.x1 - 1, r.x0, r.x1 - 1};
  const int cy[4] = {r.y0, r.y0, r.y1 - 1, r.y1 - 1};
  // Kept from before the rings are drawn, because the outermost ring covers these four pixels.
  for (int i = 0; i < 4; ++i) corners[i] = img.At(cx[i], cy[i]);
  Frame(img, r, line);
  Frame(img, Inset(r, 1), face);
  Frame(img, Inset(r, 2), face);
  Frame(img, Inset(r, 3), line);
  // Rounded: the outer corners stay transparent, the inner ones are filled in.
  for (int i = 0; i < 4; ++i) img.Set(cx[i], cy[i], corners[i]);
  // The innermost of the four rings. Its hole gets one extra pixel in each corner: for a frame
  // from 0 to 40 the ring runs along 3 and 36, and the added pixels are at 4 and 35.
  const Rect in = Inset(r, 3);
  img.Set(in.x0 + 1, in.y0 + 1, line);
  img.Set(in.x1 - 2, in.y0 + 1, line);
  img.Set(in.x0 + 1, in.y1 - 2, line);
  img.Set(in.x1 - 2, in.y1 - 2, line);
}

// A plate with a one-pixel outline.
void DrawPlate(Image& img, const Rect& r, uint32_t line, uint32_t face) {
  FillRect(img, r.x0, r.y0, r.x1, r.y1, line);
  FillRect(img, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, face);
}

}  // namespace

void DrawLook(Image& img, const Rect& r, Look look, std::string_view label, Fonts& fonts) {
  // Every look has its own case and there is no default, so a compiler that checks switches over
  // enums can report a look added without a painter. The label reaches only the button and choice
  // looks; the others ignore it.
  switch (look) {
    case Look::BlueButton:
    case Look::BlueButtonLit:
      return DrawBlueButton(img, r, look == Look::BlueButtonLit, label, fonts);
    case Look::PressedButton:
      // Sunken: the shade on the top and left.
      DrawBevel(img, r, kPressedFace, kGreyShade, kGreyLight, kGreyLine, true);
      return DrawLabel(img, r, label, fonts, kPressedText);
    case Look::GreyButton:
    case Look::GreyButtonLit:
      return DrawGreyButton(img, r, look == Look::GreyButtonLit, label, fonts);
    case Look::Choice:
    case Look::ChoiceLit:
      return DrawChoice(img, r, look == Look::ChoiceLit, label, fonts);
    case Look::RadioMarker:
      return DrawRadioMarker(img, r);
    case Look::CheckBox:
    case Look::CheckBoxTicked:
      return DrawCheckBox(img, r, look == Look::CheckBoxTicked);
    case Look::ArrowUp:
    case Look::ArrowDown:
    case Look::ArrowLeft:
    case Look::ArrowRight:
    case Look::ArrowUpRight:
    case Look::ArrowDownLeft:
      return DrawArrow(img, r, look);
    case Look::ArrowPair:
      return DrawArrowPair(img, r);
    case Look::CloseBox:
      return DrawCloseBox(img, r);
    case Look::ListRow:
      // Only the empty plate is drawn; a row's name and picture are not added here.
      return DrawPlate(img, r, kListRowLine, kListRow);
    case Look::ViewTop:
    case Look::ViewBelow:
    case Look::ViewSide:
      return DrawViewButton(img, r, look);
    case Look::AutoRotate:
      return DrawAutoRotate(img, r);
    case Look::SelectFrame:
    case Look::FunctionFrame:
      return DrawFrame(img, r, look == Look::FunctionFrame);
    case Look::Underbar:
      return DrawPlate(img, r, kUnderbarLine, kUnderbar);
  }
}

bool IsLookColour(Look look, uint32_t argb) {
  // Compares for exact equality, so a blended shade at a smoothed edge does not count unless it
  // happens to equal a palette entry.
  auto any = [argb](std::initializer_list<uint32_t> set) {
    return std::find(set.begin(), set.end(), argb) != set.end();
  };
  // Naming the list keeps its backing array alive until the function returns, so it can be used
  // further down. White is in it for the lettering, the arrowheads and the planes.
  const std::initializer_list<uint32_t> blue = {kBlueFace, kBlueLight, kBlueShade, kBlueLine,
                                                kWhite};
  switch (look) {
    case Look::BlueButton:
    case Look::ArrowUp:
    case Look::ArrowDown:
    case Look::ArrowLeft:
    case Look::ArrowRight:
    case Look::ArrowUpRight:
    case Look::ArrowDownLeft:
    case Look::ArrowPair:
    case Look::ViewTop:
    case Look::ViewSide:
    case Look::ViewBelow:
    case Look::AutoRotate:
      return any(blue);
    case Look::BlueButtonLit:
      return any({kBlueLitFace, kBlueLitLight, kBlueShade, kBlueLine, kWhite});
    case Look::PressedButton:
      return any({kPressedFace, kGreyShade, kGreyLight, kGreyLine, kPressedText});
    case Look::GreyButton:
      return any({kGreyFace, kGreyLight, kGreyShade, kGreyLine, kGreyText});
    case Look::GreyButtonLit:
      return any({kGreyLitFace, kGreyLight, kGreyShade, kGreyLitLine, kGreyText});
    case Look::Choice:
      return any({kChoiceFace, kChoiceLine, kRadioRing, kRadioWell, kPanelText});
    case Look::ChoiceLit:
      return any({kChoiceLitFace, kChoiceLitLine, kRadioRing, kRadioWell, kChoiceLitText});
    case Look::RadioMarker:
      return any({kChoiceLine, kMarkerFace, kRadioRing, kRadioWell, kMarkerDot});
    case Look::CheckBox:
      return any({kBoxLine, kBoxWell});
    case Look::CheckBoxTicked:
      return any({kBoxLine, kBoxWell, kTick});
    case Look::CloseBox:
      return any({kCloseFace, kCloseLight, kCloseShade, kCloseLine, kWhite});
    case Look::ListRow:
      // A row also holds a picture, whose colours no fixed palette can list, so anything counts
      // except the key colour and the list panel behind the row.
      return argb != kKey && argb != kListPanel;
    case Look::SelectFrame:
      return any({kSelect, kSelectLine});
    case Look::FunctionFrame:
      return any({kFrameBlue, kFrameBlueLine});
    case Look::Underbar:
      return any({kUnderbar, kUnderbarLine});
  }
  return false;
}

}  // namespace artgen::ui
