// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/ui/ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "aircraft/catalogue.h"
#include "assets/generator/icons.h"
#include "assets/generator/ui/ui_layout.h"
#include "assets/generator/ui/ui_widgets.h"
#include "workshop/workshop_layout.h"

namespace artgen {

namespace {

using namespace ui;
using namespace ui::colour;

// Paints the interface bitmaps, the paint cursor and the icon sizes, and writes the cursor and
// icon out as C++ source. GenerateInterfaceArt opens one set of fonts and hands it to the
// painters, which draw the fixed parts of a panel on a key-coloured canvas and then stamp on the
// controls that the layout tables file under that bitmap's id. The fonts are shared and hold a
// pixel size, so a painter sets the size before it measures or draws with a face directly. Part
// pictures come from the caller's renderer and are left out when there is none.
Image Blank(int w, int h) {
  return Image(w, h, kKey);
}

// Controls are drawn in table order, so a later one covers an earlier one where they overlap. The
// art rectangle is already in bitmap coordinates. An id that no control carries leaves the image
// as it was.
void DrawControlsOf(Image& img, int id, Fonts& fonts) {
  for (const Control& c : Controls())
    if (c.image == id) DrawLook(img, c.art, c.look, c.label, fonts);
}

// Draws just the empty boxes that the program later prints into. Callers run this before
// DrawControlsOf, so that the controls end up on top.
void DrawFieldsOf(Image& img, int id) {
  for (const TextSlot& t : TextSlots())
    if (t.image == id) DrawField(img, t.field);
}

// A variant bitmap holds one look of one control; the first placement of the id names it.
Image VariantImage(int id, int w, int h, Fonts& fonts) {
  Image img = Blank(w, h);
  // Several placements may share an id, as the radio marker does for every choice and base model.
  // Their art and look are the same, so drawing the first is enough and the loop stops there. An
  // id without a variant gives a blank canvas.
  for (const Variant& v : Variants()) {
    if (v.image != id) continue;
    const Control* c = FindControl(v.control);
    // Variants refer to their control by name; if the name is not found, the look is drawn without
    // a label.
    DrawLook(img, v.art, v.look, c ? c->label : "", fonts);
    break;
  }
  return img;
}

Image TitleTile(bool dark, std::string_view caption, Fonts& fonts) {
  Image img = Blank(256, 256);
  DrawTitleBar(img, dark ? 30 : 32, dark, caption, fonts);
  return img;
}

// ---- The product name --------------------------------------------------------------------

Image Logo(Fonts& fonts) {
  Image img = Blank(256, 256);
  Font& f = fonts.boldItalic;
  // The size has to be set before Measure below, or the name would be centred by the width of
  // another size.
  f.SetPixelSize(48);
  const std::string_view name = "Wingloft";
  // Centred over the 236 pixels the welcome screen gives it.
  const int x = (236 - f.Measure(name).width) / 2, baseline = 40;
  // Drop shadow and a dark rim, then orange lettering with a lighter upper half.
  f.Draw(img, x + 3, baseline + 3, name, Rgb(0x30, 0x18, 0x00));
  // Stamps the name at every offset of a 5 by 5 grid except the four corners, where 4 + 4 = 8
  // exceeds 5. The 21 copies give a rim two pixels wide with rounded corners.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (dx * dx + dy * dy <= 5) f.Draw(img, x + dx, baseline + dy, name, kSelectLine);
  // The lettering goes on a scratch canvas first, so that its pixels can be told from the rim and
  // shadow by an exact match with kOrange. Pixels of any other shade are not copied, and the rim
  // shows there.
  Image letters = Blank(256, 256);
  f.Draw(letters, x, baseline, name, kOrange);
  const uint32_t lightOrange = Rgb(0xFF, 0xC4, 0x58);
  // With the baseline at 40 the colour changes at row 23: rows 0 to 22 are light and those below
  // are plain orange. Only the top 64 rows are searched, which holds the name.
  for (int y = 0; y < 64; ++y)
    for (int i = 0; i < 256; ++i)
      if (letters.At(i, y) == kOrange) img.At(i, y) = y < baseline - 17 ? lightOrange : kOrange;
  return img;
}

// ---- Paint Booth --------------------------------------------------------------------------

Image BoothButtonRow(Fonts& fonts) {
  Image img = Blank(256, 256);
  // The row has no drawing of its own: the buttons come from the table entries under 174, so
  // moving one is done in the layout. Their pressed looks are separate bitmaps.
  DrawControlsOf(img, 174, fonts);
  return img;
}

// ---- Design Workshop ----------------------------------------------------------------------

Image GroupPanel(int id, std::string_view title, Fonts& fonts) {
  Image img = Blank(256, 256);
  // The panel starts at column 42, and the columns to its left stay in the key colour. The choice
  // plates are placed in whole-bitmap coordinates, so shifting the panel here would not move them.
  DrawPanel(img, {42, 0, 210, 128}, title, 26, fonts);
  DrawControlsOf(img, id, fonts);
  return img;
}

// Needs the 512-pixel canvas because the panel is 358 rows high. The group box spans rows 300 to
// 348 around the Open and Save buttons, which the layout puts on rows 316 to 335; it is drawn
// first so that they lie over it.
Image BaseModelPanel(Fonts& fonts) {
  Image img = Blank(512, 512);
  DrawPanel(img, {42, 0, 210, 358}, "Base Model", 26, fonts);
  DrawGroup(img, {54, 300, 198, 348}, "Aircraft File", fonts);
  DrawControlsOf(img, 199, fonts);
  return img;
}

// Serves two panels with the same rows: 246 gets three rows and the size labels, and any other id
// gets two rows and the position labels.
Image SizePanel(int id, Fonts& fonts) {
  const bool size = id == 246;
  Image img = Blank(256, 256);
  const int rows = size ? 3 : 2;
  // These tops match the value fields in the layout, whose third row lies one pixel higher than an
  // even step of 45 would put it: 66, 111, then 155 instead of 156. Change both together, or label
  // and field drift apart.
  const int rowTop[3] = {66, 111, 155};
  DrawPanel(img, {0, 0, 256, size ? 196 : 152}, size ? "Change size" : "Position", 26, fonts);
  const char* sizeLabels[3] = {"Width", "Length", "Height"};
  const char* positionLabels[2] = {"Forward/Back", "Higher/Lower"};
  for (int r = 0; r < rows; ++r) {
    // The label is set in a band of 26 rows, the height of the value field beside it, so the two
    // line up.
    const int top = rowTop[r];
    const std::string_view label = size ? sizeLabels[r] : positionLabels[r];
    TextAt(img, fonts.bold, 13, 14, top, top + 26, label, kPanelText, TextEdge::Smooth);
  }
  DrawFieldsOf(img, id);
  DrawControlsOf(img, id, fonts);
  return img;
}

Image NotePanel(Fonts& fonts) {
  Image img = Blank(256, 256);
  DrawPanel(img, {0, 0, 256, 160}, "Design Workshop", 26, fonts);
  const char* lines[] = {"After replacing a model part,",  "its position or size may need",
                         "changing so that it fits.",      "",
                         "The model below can be rotated", "with the mouse."};
  Font& f = fonts.regular;
  f.SetPixelSize(14);
  // Baselines step by 18 from 50 to 140 for the six lines, which keeps the last one inside the
  // 160-row panel.
  int y = 50;
  for (const char* line : lines) {
    f.Draw(img, 16, y, line, kPanelText, TextEdge::Smooth);
    y += 18;
  }
  return img;
}

// Draws one page of four models for one part group. The page and group must be valid indexes of
// kListPages, since they are used unchecked.
Image ListPage(int page, int group, const PartPictureRenderer& render, Fonts& fonts) {
  const int id = workshop::image::kListPages[page][group];
  Image img = Blank(512, 512);
  DrawBevel(img, {0, 0, 256, 512}, kListPanel, Rgb(0x46, 0x68, 0xAC), kListPanelLine,
            kListPanelLine, true);
  // A fuselage is recognised by its side, while wings and stabilizers show their outline from
  // above.
  const int view = group == kFuselageGroup ? kSideView : kTopView;
  // Counts only the rows of this bitmap, not the whole control table.
  int r = 0;
  for (const Control& c : Controls()) {
    if (c.image != id) continue;
    DrawLook(img, c.art, Look::ListRow, c.label, fonts);
    // The model number comes from the order of the rows, so the layout must add them from top to
    // bottom. On page 1 the third row has r = 2 and shows model 4 + 2 + 1 = 7.
    const int model = page * 4 + r + 1;
    // DrawLook is given the same fonts, so the size is set again for each row and not once before
    // the loop.
    fonts.bold.SetPixelSize(13);
    fonts.bold.Draw(img, c.art.x0 + 7, c.art.y0 + 16, c.label, kListText);
    // Leaves 5 pixels at each side, 21 above for the label and 3 below.
    const int pw = c.art.Width() - 10, ph = c.art.Height() - 24;
    if (render) {
      const Image picture = render(model, group, view, pw, ph);
      // A picture of another size is dropped, since it would spill over the row's frame or sit off
      // centre.
      if (picture.width == pw && picture.height == ph)
        Blit(img, picture, c.art.x0 + 5, c.art.y0 + 21);
    }
    ++r;
  }
  return img;
}

// Draws the card of one base model; only the top view carries the caption, and the side view uses
// that space for a taller picture.
Image BaseModelPicture(int model, int view, const PartPictureRenderer& render, Fonts& fonts) {
  Image img = Blank(256, 256);
  const Rect card{0, 0, 256, 256};
  // The whole card is filled with the line colour and then all but its outermost pixels with the
  // face, which leaves a border one pixel wide.
  FillRect(img, card.x0, card.y0, card.x1, card.y1, kListRowLine);
  FillRect(img, card.x0 + 1, card.y0 + 1, card.x1 - 1, card.y1 - 1, kListRow);
  // Setting the four corner pixels back to the key colour rounds the card off.
  for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) img.Set(x, y, kKey);
  int top = 8;
  if (view == kTopView) {
    const std::string caption = "Base Model - " + ModelDisplayName(model).value;
    FillRect(img, 1, 1, 255, 30, kPanelHeader);
    FillRect(img, 1, 30, 255, 31, kListRowLine);
    CentreText(img, fonts.bold, 15, {0, 1, 256, 30}, caption, kWhite, TextEdge::Smooth);
    top = 36;
  }
  // The picture keeps 8 pixels free at the sides and the bottom. Below a caption it starts at 36
  // and is 248 - 36 = 212 high; without one it starts at 8 and is 240 high.
  const int pw = 240, ph = 248 - top;
  if (render) {
    const Image picture = render(model, kWholePlane, view, pw, ph);
    if (picture.width == pw && picture.height == ph) Blit(img, picture, 8, top);
  }
  return img;
}

// ---- Control Panel ------------------------------------------------------------------------

Image ControlPanel(Fonts& fonts) {
  // The panel is 350 by 450, so it needs the 512 canvas. Frames and text go on first, then the
  // fields and controls, which must not be painted over by the panel's face.
  Image img = Blank(512, 512);
  const Rect panel{0, 0, 350, 450};
  DrawBevel(img, panel, kPanelFace, kWhite, kGroove, kPanelLine, true);
  // Title bar with the close box.
  FillRect(img, 1, 1, 349, 32, kBoothBar);
  FillRect(img, 1, 1, 349, 2, kBoothBarLight);
  FillRect(img, 1, 32, 349, 33, kPanelLine);
  TextAt(img, fonts.bold, 15, 12, 1, 32, "Control Panel", kWhite, TextEdge::Smooth);

  DrawGroup(img, {30, 56, 156, 290}, "Select Function", fonts);
  DrawGroup(img, {176, 180, 334, 290}, "Display", fonts);
  DrawGroup(img, {30, 316, 334, 414}, "Flying Speed", fonts);

  // The product name over OK and Cancel.
  Font& f = fonts.boldItalic;
  f.SetPixelSize(26);
  const int w = f.Measure("Wingloft").width;
  // Centres the name on column 262, as the version line below does: a name 120 wide would start at
  // 202 and end at 322. The dark copy one pixel right and down serves as its shadow.
  const int x = 262 - w / 2;
  f.Draw(img, x + 1, 76, "Wingloft", kSelectLine);
  f.Draw(img, x, 75, "Wingloft", kOrange);
  fonts.regular.SetPixelSize(11);
  const int vw = fonts.regular.Measure("Version 1.3 Demo").width;
  fonts.regular.Draw(img, 262 - vw / 2, 91, "Version 1.3 Demo", kPanelText, TextEdge::Smooth);

  // Labels of the check boxes, right-aligned against the boxes.
  fonts.bold.SetPixelSize(12);
  for (const Control& c : Controls()) {
    // The layout files these controls under view::kPanelBitmap, so that constant has to equal the
    // 182 used here and in the two calls below.
    if (c.image != 182 || c.look != Look::CheckBox) continue;
    // Measured at size 12, the size TextAt is given, so that the text ends 10 pixels before the
    // box. For a box at 100 and a label 60 wide, it starts at 30 and ends at 90.
    const int lw = fonts.bold.Measure(c.label).width;
    TextAt(img, fonts.bold, 12, c.art.x0 - 10 - lw, c.art.y0, c.art.y1, c.label, kPanelText,
           TextEdge::Smooth);
  }
  // Flying Speed: a short explanation and the spin box (the program prints the level).
  fonts.regular.SetPixelSize(13);
  fonts.regular.Draw(img, 46, 355, "How fast the plane flies", kPanelText, TextEdge::Smooth);
  fonts.regular.Draw(img, 46, 372, "in the Flight Simulator.", kPanelText, TextEdge::Smooth);
  fonts.bold.SetPixelSize(12);
  fonts.bold.Draw(img, 206, 377, "Level", kPanelText, TextEdge::Smooth);
  DrawFieldsOf(img, 182);
  DrawControlsOf(img, 182, fonts);
  return img;
}

Image InfoPanel(Fonts& fonts) {
  Image img = Blank(256, 256);
  DrawPanel(img, {0, 0, 256, 120}, "Wingloft", 26, fonts);
  // Two discs, the smaller one on top, leave a rim 1.5 pixels wide around the letter.
  FillEllipse(img, 34, 72, 17, 17, kBlueLine);
  FillEllipse(img, 34, 72, 15.5, 15.5, kBlueFace);
  CentreText(img, fonts.bold, 24, {19, 56, 50, 89}, "i", kWhite, TextEdge::Smooth);
  fonts.bold.SetPixelSize(13);
  fonts.bold.Draw(img, 62, 66, "Welcome to Wingloft,", kPanelText, TextEdge::Smooth);
  fonts.bold.Draw(img, 62, 84, "Version 1.3 Demo.", kPanelText, TextEdge::Smooth);
  return img;
}

// ---- View button strip --------------------------------------------------------------------

Image ViewStrip(Fonts& fonts) {
  Image img = Blank(256, 256);
  DrawBevel(img, {0, 0, 256, 64}, kStripFace, kStripGroove, kStripLine, kStripLine, true);
  // Dividers between the view group and the two pads.
  FillRect(img, 127, 3, 128, 61, kStripLine);
  FillRect(img, 128, 3, 129, 61, kStripGroove);
  FillRect(img, 187, 3, 188, 61, kStripLine);
  FillRect(img, 188, 3, 189, 61, kStripGroove);
  // Position pad: a cross with a diagonal through its centre.
  const PointF centre{157, 30};
  FillBand(img, {135, 30}, {178, 30}, 3, kStripGroove);
  FillBand(img, {157, 8}, {157, 51}, 3, kStripGroove);
  FillBand(img, {147, 40}, {166, 19}, 3, kStripGroove);
  FillEllipse(img, centre.x, centre.y, 4, 4, kStripGroove);
  // Rotation pad: an outer ring for turning, an inner ring for pitch and roll.
  const double rx = 222.5, ry = 29.5;
  // A ring is a disc in the groove colour with a smaller disc of the face colour over it, so
  // everything already drawn inside it is wiped out.
  auto ring = [&](double rad, double width) {
    FillEllipse(img, rx, ry, rad + width / 2, rad + width / 2, kStripGroove);
    FillEllipse(img, rx, ry, rad - width / 2, rad - width / 2, kStripFace);
  };
  // The outer ring has to come first: its face disc has radius 27.5 - 1.5 = 26 and would erase the
  // inner ring, which reaches only 10.5 + 1.25 = 11.75.
  ring(27.5, 3);
  ring(10.5, 2.5);
  // The arrows and buttons go on last, over the lines of both pads.
  DrawControlsOf(img, 164, fonts);
  return img;
}

// ---- Cursor and icon ----------------------------------------------------------------------

// A paint brush whose bristle tip is the hot spot (7, 11).
Image Cursor() {
  // The cursor has real transparency, so it starts from alpha 0 and not from the key colour.
  Image img(32, 32, 0x00000000u);
  const uint32_t black = Rgb(0, 0, 0);
  // Along the brush's axis from the tip (down and to the right at 45 degrees).
  const double ax = 0.7071, ay = 0.7071, px = -0.7071, py = 0.7071;
  // Maps brush coordinates to pixels. The half pixels aim at the centre of pixel (7, 11), so At(0,
  // 0) is (7.5, 11.5), and 10 along the axis gives about (14.6, 18.6).
  auto At = [&](double along, double across) {
    return PointF{7.5 + ax * along + px * across, 11.5 + ay * along + py * across};
  };
  // Fills a piece of the brush that runs from a0 to a1 along the axis and tapers from width w0 to
  // w1. Grow pushes all four sides outward: the bristles, 0 to 8 and 1.5 to 8 wide, become -1.1 to
  // 9.1 and 3.7 to 10.2 wide with 1.1.
  auto Quad = [&](double a0, double w0, double a1, double w1, double grow, uint32_t c) {
    const PointF q[4] = {At(a0 - grow, -w0 / 2 - grow), At(a1 + grow, -w1 / 2 - grow),
                         At(a1 + grow, w1 / 2 + grow), At(a0 - grow, w0 / 2 + grow)};
    FillPolygon(img, q, c);
  };
  // Outline one pixel wider all round, then bristles, ferrule and handle.
  Quad(0, 1.5, 8, 8, 1.1, black);
  Quad(8, 8.5, 13, 8.5, 1.1, black);
  Quad(13, 5, 28, 5, 1.1, black);
  // Colour starts only after all three outlines are down. The outlines overlap the neighbouring
  // pieces by 1.1, so one drawn later would leave a black bar across a finished piece.
  Quad(0, 1.5, 8, 8, 0, Rgb(0xE8, 0x20, 0x20));
  Quad(2.5, 3.2, 8, 5.5, 0, Rgb(0xFF, 0x70, 0x60));
  Quad(8, 8.5, 13, 8.5, 0, Rgb(0xC8, 0xCC, 0xD4));
  Quad(9, 2, 12, 2, 0, Rgb(0xF4, 0xF6, 0xFA));
  Quad(13, 5, 28, 5, 0, Rgb(0xB0, 0x6A, 0x2C));
  Quad(14, 1.6, 27, 1.6, 0, Rgb(0xE0, 0xA0, 0x60));
  // Set after the fills, because the red bristles start at this point and could cover it.
  img.At(7, 11) = black;  // the tip itself, the hot spot
  return img;
}

// Flat art fits a 256-colour palette, a third of the size in the program; pictures with
// smooth lettering or rendered parts stay 24-bit.
void AddBitmap(UiArt& art, int id, std::string label, Image image) {
  // Counted before the image is moved into the list. A picture with exactly 256 colours still gets
  // 8 bits; one more makes it 24.
  const int bits = CountColours(image, 256) <= 256 ? 8 : 24;
  art.bitmaps.push_back({id, std::move(label), std::move(image), bits});
}

}  // namespace

// Builds everything in one pass. The renderer may be an empty function, in which case the lists
// and model cards come out without pictures.
UiArt GenerateInterfaceArt(const PartPictureRenderer& renderParts) {
  UiArt art;
  Fonts fonts;
  // Must come before the first painter, since nearly all of them draw text with these faces.
  fonts.Open();

  // Interface bitmaps, in the order the program loads them.
  AddBitmap(art, 164, "Buttons.bmp", ViewStrip(fonts));
  AddBitmap(art, 174, "Colorb1.bmp", BoothButtonRow(fonts));
  AddBitmap(art, 175, "Colorb2.bmp", VariantImage(175, 64, 64, fonts));
  AddBitmap(art, 176, "Nextb2.bmp", VariantImage(176, 64, 64, fonts));
  AddBitmap(art, 177, "Prevb2.bmp", VariantImage(177, 64, 64, fonts));
  AddBitmap(art, 178, "Undob2.bmp", VariantImage(178, 64, 64, fonts));
  AddBitmap(art, 179, "Underbar.bmp", VariantImage(179, 32, 32, fonts));
  AddBitmap(art, 180, "pelk.bmp", Logo(fonts));
  AddBitmap(art, 181, "info.bmp", InfoPanel(fonts));
  AddBitmap(art, 182, "control.bmp", ControlPanel(fonts));
  AddBitmap(art, 183, "check.bmp", VariantImage(183, 16, 16, fonts));
  AddBitmap(art, 184, "blsquare.bmp", VariantImage(184, 128, 64, fonts));
  AddBitmap(art, 185, "okb2.bmp", VariantImage(185, 64, 32, fonts));
  AddBitmap(art, 186, "cancelb2.bmp", VariantImage(186, 64, 32, fonts));
  AddBitmap(art, 187, "Saveb2.bmp", VariantImage(187, 64, 64, fonts));
  // Drawn in place because Trim is the only control in this bitmap. It lands at index 15, the
  // first entry that the sort below covers, and stays there because 189 is lower than any sprite's
  // id.
  AddBitmap(art, 189, "Trimb1.bmp", [&] {
    Image img = Blank(64, 32);
    DrawControlsOf(img, 189, fonts);
    return img;
  }());

  // Sprites, by resource number.
  AddBitmap(art, 190, "", TitleTile(true, "Flight Simulator", fonts));
  AddBitmap(art, 191, "", TitleTile(true, "Side by side", fonts));
  AddBitmap(art, 192, "", TitleTile(false, "Design Workshop - Step #1", fonts));
  AddBitmap(art, 193, "", TitleTile(false, "", fonts));
  // Id of each model's top view; the side view takes the id after it, so model 3 uses 253 and 254.
  // The ids are not evenly spaced, hence the table.
  const int topIds[8] = {194, 218, 253, 255, 282, 284, 286, 288};
  for (int m = 1; m <= 8; ++m) {
    AddBitmap(art, topIds[m - 1], "", BaseModelPicture(m, kTopView, renderParts, fonts));
    AddBitmap(art, topIds[m - 1] + 1, "", BaseModelPicture(m, kSideView, renderParts, fonts));
  }
  AddBitmap(art, 196, "", GroupPanel(196, "Fuselage", fonts));
  AddBitmap(art, 197, "", GroupPanel(197, "Wing", fonts));
  AddBitmap(art, 198, "", GroupPanel(198, "Horizontal Stab", fonts));
  AddBitmap(art, 199, "", BaseModelPanel(fonts));
  {
    Image help = Blank(64, 64);
    // Both Help buttons have the same label and the same art rectangle, so the second one only
    // repeats the first.
    DrawControlsOf(help, 210, fonts);  // both the booth's and the workshop's Help draw it
    AddBitmap(art, 210, "", std::move(help));
  }
  // These bitmaps hold nothing but their controls; the booth's Next Step button is 114 pixels wide
  // and needs the 128-pixel canvas.
  for (int id : {211, 212, 244}) {
    Image img = Blank(128, 128);
    DrawControlsOf(img, id, fonts);
    AddBitmap(art, id, "", std::move(img));
  }
  for (int page = 0; page < 2; ++page)
    for (int g = 0; g < 3; ++g)
      AddBitmap(art, workshop::image::kListPages[page][g], "",
                ListPage(page, g, renderParts, fonts));
  AddBitmap(art, 216, "", VariantImage(216, 256, 256, fonts));
  AddBitmap(art, 217, "", VariantImage(217, 32, 32, fonts));
  AddBitmap(art, 220, "", TitleTile(true, "PaintBooth - Step #2", fonts));
  AddBitmap(art, 221, "", TitleTile(true, "", fonts));
  AddBitmap(art, 240, "", VariantImage(240, 128, 128, fonts));
  AddBitmap(art, 241, "", VariantImage(241, 128, 128, fonts));
  AddBitmap(art, 242, "", VariantImage(242, 128, 128, fonts));
  AddBitmap(art, 243, "", VariantImage(243, 64, 64, fonts));
  AddBitmap(art, 245, "", TitleTile(true, "View Model", fonts));
  AddBitmap(art, 246, "", SizePanel(246, fonts));
  AddBitmap(art, 247, "", SizePanel(247, fonts));
  AddBitmap(art, 257, "", NotePanel(fonts));

  // Interface bitmaps stay in load order; sprites sorted by id.
  std::stable_sort(art.bitmaps.begin() + 15, art.bitmaps.end(),
                   [](const UiBitmap& a, const UiBitmap& b) { return a.id < b.id; });

  art.cursor = Cursor();
  // The hot spot has to name the black tip pixel that Cursor sets at (7, 11); move both together.
  art.cursorHotX = 7;
  art.cursorHotY = 11;
  // The window's icon is the desktop's (icons.cpp), at the sizes a title bar uses.
  for (int size : {16, 32, 48, 64}) art.iconSizes.push_back(RenderIcon(ProgramIcon(), size));
  return art;
}

// The pointer leads into art.bitmaps, so it is good only while that list lives and is not changed.
const UiBitmap* FindUiBitmap(const UiArt& art, int id) {
  for (const UiBitmap& b : art.bitmaps)
    if (b.id == id) return &b;
  return nullptr;
}

namespace {

// Appends the image as a C++ array definition, eight pixels to a line, in row order as stored.
void AppendPixels(std::string& out, const std::string& name, const Image& img) {
  out += "const uint32_t " + name + "[] = {";
  char buf[16];
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    if (i % 8 == 0) out += "\n   ";
    // One entry such as " 0xFFFFFFFFu," is 13 characters and a terminator, which fits the 16-byte
    // buffer.
    std::snprintf(buf, sizeof buf, " 0x%08Xu,", img.pixels[i]);
    out += buf;
  }
  out += "\n};\n\n";
}

// Gives the text of an expression that builds the image from an array written by AppendPixels. The
// name must be the same in both, or the generated source does not compile.
std::string ImageExpression(const std::string& name, const Image& img) {
  return "platform::ArgbImage{" + std::to_string(img.width) + ", " + std::to_string(img.height) +
         ", std::vector<uint32_t>(std::begin(" + name + "), std::end(" + name + "))}";
}

}  // namespace

// The whole source is put together in memory: first the pixel arrays in an unnamed namespace, then
// the two lookup functions that refer to them.
bool WriteCursorAndIconSource(const UiArt& art, const std::string& cppPath) {
  std::string out =
      "// Generated by the interface art generator: the paint cursor and the program icon.\n"
      "#include <cstdint>\n#include <iterator>\n#include <vector>\n\n"
      "#include \"assets/resources.h\"\n\nnamespace assets {\n\nnamespace {\n\n";
  AppendPixels(out, "kCursor188", art.cursor);
  for (size_t i = 0; i < art.iconSizes.size(); ++i)
    AppendPixels(out, "kIcon101_" + std::to_string(i), art.iconSizes[i]);
  out += "}  // namespace\n\n";
  out += "const platform::CursorImage* FindCursor(int id) {\n";
  // The generated object is a function-local static, so the pointer FindCursor returns stays valid
  // after the call.
  out += "  static const platform::CursorImage cursor{" +
         ImageExpression("kCursor188", art.cursor) + ", " + std::to_string(art.cursorHotX) + ", " +
         std::to_string(art.cursorHotY) + "};\n";
  out += "  return id == 188 ? &cursor : nullptr;\n}\n\n";
  out += "const platform::IconImage* FindIcon(int id) {\n";
  out += "  static const platform::IconImage icon{{\n";
  // Walks the sizes in the same order as the loop above, so index i names the array written for
  // that size.
  for (size_t i = 0; i < art.iconSizes.size(); ++i)
    out += "      " + ImageExpression("kIcon101_" + std::to_string(i), art.iconSizes[i]) + ",\n";
  out += "  }};\n  return id == 101 ? &icon : nullptr;\n}\n\n}  // namespace assets\n";
  // The span only views the text in out, which must not change until the write has finished.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
  return WriteFileIfChanged(cppPath, bytes);
}

}  // namespace artgen
