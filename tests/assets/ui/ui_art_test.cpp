// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/ui/ui_art.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "assets/generator/ui/stand_in_renderer.h"
#include "assets/generator/ui/ui_layout.h"
#include "assets/generator/ui/ui_widgets.h"
#include "workshop/workshop_layout.h"

namespace artgen {
namespace {

using ui::Control;
using ui::kKey;
using ui::Rect;
using ui::Variant;
using ui::VariantRole;

// Generated on first use and then shared by the tests as a constant. Tests that need another
// renderer or a second run call GenerateInterfaceArt themselves.
const UiArt& Art() {
  static const UiArt art = GenerateInterfaceArt(ui::RenderStandInPart);
  return art;
}

// An id the art doesn't have gives a default Image instead of a null pointer; several callers
// assert a positive width to catch that case.
const Image& ImageOf(int id) {
  const UiBitmap* b = FindUiBitmap(Art(), id);
  static const Image none;
  return b ? b->image : none;
}

// The smallest rectangle around the pixels that aren't the key colour, right and bottom outside: a
// single pixel at (3, 5) gives {3, 5, 4, 6}. An image filled with the key returns the starting
// value, with the right edge left of the left one.
Rect ContentBounds(const Image& img) {
  Rect r{img.width, img.height, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y) != kKey) {
        r.x0 = std::min(r.x0, x);
        r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x + 1);
        r.y1 = std::max(r.y1, y + 1);
      }
  return r;
}

// Share of the rectangle's pixels that the look paints, and whether its centre is one of them.
struct Coverage {
  // From 0 to 1.
  double share = 0;
  bool centre = false;
};
// Pixels outside the image count as unpainted but stay in the area, so a rectangle that hangs over
// the edge lowers the share. The rectangle must not be empty, as its area is the divisor.
Coverage Cover(const Image& img, const Rect& r, ui::Look look) {
  int hits = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (img.Contains(x, y) && ui::IsLookColour(look, img.At(x, y))) ++hits;
  const int cx = r.x0 + r.Width() / 2, cy = r.y0 + r.Height() / 2;
  return {static_cast<double>(hits) / (r.Width() * r.Height()),
          img.Contains(cx, cy) && ui::IsLookColour(look, img.At(cx, cy))};
}

TEST(UiArt, EveryBitmapOfBothTablesExistsOnceAtItsSize) {
  struct Expect {
    int id, width, height;
    const char* label;
  };
  // The order of the rows is part of the test: entry i is compared with bitmap i of the art.
  const Expect interfaceBitmaps[] = {{164, 256, 256, "Buttons.bmp"}, {174, 256, 256, "Colorb1.bmp"},
                                     {175, 64, 64, "Colorb2.bmp"},   {176, 64, 64, "Nextb2.bmp"},
                                     {177, 64, 64, "Prevb2.bmp"},    {178, 64, 64, "Undob2.bmp"},
                                     {179, 32, 32, "Underbar.bmp"},  {180, 256, 256, "pelk.bmp"},
                                     {181, 256, 256, "info.bmp"},    {182, 512, 512, "control.bmp"},
                                     {183, 16, 16, "check.bmp"},     {184, 128, 64, "blsquare.bmp"},
                                     {185, 64, 32, "okb2.bmp"},      {186, 64, 32, "cancelb2.bmp"},
                                     {187, 64, 64, "Saveb2.bmp"}};
  // Expected size by id for the remaining bitmaps, which may come in any order.
  std::map<int, std::pair<int, int>> sprites;
  for (int id : {190, 191, 192, 193, 194, 195, 196, 197, 198, 216, 218, 219, 220, 221, 245,
                 246, 247, 253, 254, 255, 256, 257, 282, 283, 284, 285, 286, 287, 288, 289})
    sprites[id] = {256, 256};
  for (int id : {199, 213, 214, 215, 290, 291, 292}) sprites[id] = {512, 512};
  for (int id : {210, 243}) sprites[id] = {64, 64};
  for (int id : {211, 212, 240, 241, 242, 244}) sprites[id] = {128, 128};
  sprites[217] = {32, 32};
  ASSERT_EQ(sprites.size(), 46u);

  const UiArt& art = Art();
  // 15 interface bitmaps, 46 sprites and the one Trim button.
  ASSERT_EQ(art.bitmaps.size(), 62u);  // with the booth's Trim button
  for (size_t i = 0; i < 15; ++i) {
    const Expect& e = interfaceBitmaps[i];
    SCOPED_TRACE(e.id);
    // The interface bitmaps come first, in the order the program loads them.
    EXPECT_EQ(art.bitmaps[i].id, e.id);
    EXPECT_EQ(art.bitmaps[i].label, e.label);
    EXPECT_EQ(art.bitmaps[i].image.width, e.width);
    EXPECT_EQ(art.bitmaps[i].image.height, e.height);
  }
  std::set<int> seen;
  for (size_t i = 15; i < art.bitmaps.size(); ++i) {
    const UiBitmap& b = art.bitmaps[i];
    SCOPED_TRACE(b.id);
    if (b.id == 189) {  // the Trim button, loaded on its own
      EXPECT_EQ(b.image.width, 64);
      EXPECT_EQ(b.image.height, 32);
      // Leaves the button out of seen, which has to match the sprite table alone.
      continue;
    }
    // The insertion reports false for an id that is already there, which is how duplicates are
    // found.
    EXPECT_TRUE(seen.insert(b.id).second);
    // Must come before sprites[b.id], which would add an unknown id with size 0 by 0.
    ASSERT_TRUE(sprites.count(b.id));
    EXPECT_EQ(b.image.width, sprites[b.id].first);
    EXPECT_EQ(b.image.height, sprites[b.id].second);
  }
  // Each id in the set is unique and was found in the table, so 46 of them means that no sprite is
  // absent.
  EXPECT_EQ(seen.size(), 46u);
  for (const UiBitmap& b : art.bitmaps) {
    SCOPED_TRACE(b.id);
    EXPECT_EQ(b.image.pixels.size(), static_cast<size_t>(b.image.width) * b.image.height);
    EXPECT_FALSE(EncodeBmp(b.image, b.bitsPerPixel).empty());
  }
}

TEST(UiArt, BitmapsAreOpaqueAndMagentaOutsideTheirPictures) {
  struct Expect {
    int id;
    Rect content;
    bool exact;  // the stated size is the picture's size
  };
  // The picture's rectangle inside its bitmap, right and bottom outside. Bitmap 175, for example,
  // is 64 by 64 but its button fills only 41 by 23 from the top left corner. Where exact is false
  // the picture may be smaller than the rectangle but must not leave it.
  const Expect expects[] = {
      {164, {0, 0, 256, 64}, true},   {174, {0, 1, 246, 22}, true},
      {175, {0, 0, 41, 23}, true},    {176, {0, 0, 41, 23}, true},
      {177, {0, 0, 41, 23}, true},    {178, {0, 0, 41, 23}, true},
      {187, {0, 0, 41, 23}, true},    {179, {1, 23, 17, 26}, true},
      {180, {0, 0, 240, 60}, false},  {182, {0, 0, 350, 450}, true},
      {183, {0, 0, 12, 11}, true},    {184, {0, 0, 79, 32}, true},
      {185, {0, 0, 61, 20}, true},    {186, {0, 0, 61, 20}, true},
      {221, {0, 0, 256, 30}, true},   {220, {0, 0, 256, 30}, true},
      {245, {0, 0, 256, 30}, true},   {193, {0, 0, 256, 32}, true},
      {192, {0, 0, 256, 32}, true},   {196, {42, 0, 210, 128}, true},
      {197, {42, 0, 210, 128}, true}, {198, {42, 0, 210, 128}, true},
      {199, {42, 0, 210, 358}, true}, {210, {0, 0, 56, 20}, true},
      {243, {0, 0, 56, 20}, true},    {211, {0, 0, 128, 32}, true},
      {212, {0, 0, 32, 77}, true},    {244, {0, 0, 114, 20}, true},
      {216, {10, 0, 246, 124}, true}, {217, {0, 0, 24, 16}, true},
      {213, {0, 0, 256, 512}, true},  {290, {0, 0, 256, 512}, true},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.id);
    const Image& img = ImageOf(e.id);
    const Rect bounds = ContentBounds(img);
    if (e.exact)
      EXPECT_EQ(bounds, e.content);
    else
      EXPECT_TRUE(e.content.Contains(bounds));
  }
  // The selection frame is a ring: its middle stays transparent.
  EXPECT_EQ(ImageOf(216).At(128, 62), kKey);
  EXPECT_EQ(ImageOf(184).At(40, 16), kKey);
  // Opaque everywhere, and no pixel blended with the key (it would show as a purple fringe).
  for (const UiBitmap& b : Art().bitmaps)
    for (uint32_t p : b.image.pixels) {
      // Asserting ends the test at the first bad pixel; otherwise a wrong image would report each
      // one.
      ASSERT_EQ(p >> 24, 0xFFu) << b.id;
      const uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
      // Red and blue both strong with green more than 60 below the weaker of them. 0xC060C0 has
      // 192, 96, 192, and 96 + 60 = 156 is below 192, so it counts as a blend. White doesn't, as
      // 255 + 60 is above 255. The key itself also fits this and is therefore accepted by an exact
      // comparison.
      const bool nearKey = r > 150 && bl > 150 && g + 60 < std::min(r, bl);
      ASSERT_TRUE(p == kKey || !nearKey) << b.id << std::hex << " 0x" << p;
    }
}

TEST(UiLayout, ImageRectanglesStayPutAtEveryWindowSize) {
  // Each hit rectangle and the position its image is drawn at move together with W and H.
  const ui::Screen screens[] = {{1150, 738}, {1024, 768}, {800, 600}, {640, 480}, {1600, 1200}};
  for (const Control& c : ui::Controls()) {
    if (!c.hasHit) continue;
    SCOPED_TRACE(c.name);
    // The first screen gives the reference; the hit rectangle in image coordinates must come out
    // the same for the others, or clicks would drift off the drawn control when the window is
    // resized.
    const Rect reference = ui::ImageHitRect(c, screens[0]);
    for (const ui::Screen& s : screens) EXPECT_EQ(ui::ImageHitRect(c, s), reference);
    const Image& img = ImageOf(c.image);
    // A hit area must not reach beyond the bitmap that shows the control.
    EXPECT_TRUE(Rect({0, 0, img.width, img.height}).Contains(reference));
  }
  for (const Variant& v : ui::Variants()) {
    const Control* c = ui::FindControl(v.control);
    ASSERT_NE(c, nullptr) << v.control;
    // Called without a screen the function uses its default one, and each listed size must agree
    // with it.
    for (const ui::Screen& s : screens)
      EXPECT_EQ(ui::VariantArtInControlImage(v, *c, s), ui::VariantArtInControlImage(v, *c))
          << v.control << " " << v.image;
  }
}

TEST(UiLayout, ExampleRectanglesMatchTheProgramsHitTests) {
  // A few controls written out by hand from the screen rectangles, at W = 1150, H = 738.
  const std::tuple<const char*, int, Rect> cases[] = {
      {"Color", 174, {0, 0, 40, 25}},
      {"Undo", 174, {205, 0, 244, 25}},
      {"Wing Change size", 197, {60, 68, 175, 83}},
      {"Base Model RC Trainer", 199, {60, 240, 160, 255}},
      {"Save Aircraft File", 199, {138, 316, 179, 335}},
      {"Wing list Pattern", 214, {10, 258, 246, 379}},
      {"Stab list RC Trainer", 292, {10, 381, 246, 502}},
      {"Height down", 246, {191, 170, 204, 181}},
      {"Cancel", 182, {246, 131, 309, 151}},
      {"Speed down", 182, {287, 374, 295, 382}},
      {"Pitch down", 164, {227, 26, 237, 34}},
      {"DW", 164, {103, 43, 123, 54}},
      {"Booth Next Step", 244, {0, 0, 113, 20}},
  };
  for (const auto& [name, image, rect] : cases) {
    const Control* c = ui::FindControl(name);
    // Stops before the pointer is used, and names the control that was not found.
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->image, image) << name;
    EXPECT_EQ(ui::ImageHitRect(*c), rect) << name;
  }
}

TEST(UiArt, EveryHitRectangleIsCoveredByItsDrawnControl) {
  for (const Control& c : ui::Controls()) {
    SCOPED_TRACE(c.name);
    const Image& img = ImageOf(c.image);
    ASSERT_GT(img.width, 0);
    // The control's own rectangle is painted in its look only (the four rounded corners aside).
    const Coverage art = Cover(img, c.art, c.look);
    // Multiplying the share by the area gives the number of painted pixels back. Up to four may be
    // missing: a 40 by 20 button needs 796 of its 800.
    EXPECT_GE(art.share * c.art.Width() * c.art.Height(), c.art.Width() * c.art.Height() - 4);
    if (!c.hasHit) continue;
    const Rect hit = ui::ImageHitRect(c);
    const Coverage cover = Cover(img, hit, c.look);
    EXPECT_TRUE(cover.centre);
    // Leaves room for the bare strips: a button that fills 21 of the 25 rows of its hit area still
    // reaches 0.84.
    EXPECT_GE(cover.share, 0.8);
    // Bare strips of a hit area are stated, and only where they exist.
    EXPECT_EQ(!c.art.Contains(hit), !c.bare.empty());
  }
}

TEST(UiArt, BareStripsUnderHitAreasAreTheStatedOnes) {
  // The booth's buttons fill rows 1 to 21 of their 25-row areas; the Position labels are as
  // wide as their 90-pixel highlights; OK and Cancel are one pixel narrower on each side.
  const std::set<std::string> expected = {"Color",
                                          "Next",
                                          "Prev",
                                          "Undo",
                                          "Save",
                                          "Trim",
                                          "OK",
                                          "Cancel",
                                          "Fuselage Position",
                                          "Wing Position",
                                          "Horizontal Stab Position"};
  std::set<std::string> bare;
  // Gathers the names from the geometry alone, so this list and the strips stated in the layout
  // are checked independently of each other.
  for (const Control& c : ui::Controls())
    if (c.hasHit && !c.art.Contains(ui::ImageHitRect(c))) bare.insert(c.name);
  EXPECT_EQ(bare, expected);
}

TEST(UiArt, PressedHoverAndMarkedLooksLineUpWithTheirControls) {
  for (const Variant& v : ui::Variants()) {
    const Control* c = ui::FindControl(v.control);
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(c->name + " / " + std::to_string(v.image));
    const Image& img = ImageOf(v.image);
    ASSERT_GT(img.width, 0);
    // v.art is in the coordinates of the variant's own bitmap, while placed below is the same
    // rectangle in the coordinates of the control's bitmap.
    EXPECT_EQ(ContentBounds(img), v.art);
    const Rect placed = ui::VariantArtInControlImage(v, *c);
    // The role decides how the variant has to sit on its control: on top of it, on its radio cell,
    // around it or below it.
    switch (v.role) {
      case VariantRole::Covers: {
        // In the variant's own coordinates the control's hit area (or, for the row's Save,
        // which no click reaches, its art) lies here:
        const Rect area = c->hasHit ? ui::ImageHitRect(*c) : c->art;
        // Moves the area from the control's bitmap to the variant's. If the variant starts at x =
        // 0 in its own bitmap and lands at x = 58, an area starting at x = 60 moves by 0 - 58 and
        // starts at x = 2.
        const Rect inVariant = area.Moved(v.art.x0 - placed.x0, v.art.y0 - placed.y0);
        const Coverage cover = Cover(img, inVariant, v.look);
        EXPECT_TRUE(cover.centre);
        EXPECT_GE(cover.share, 0.8);
        // Each edge may differ by one pixel from the control beneath, so the picture doesn't
        // visibly jump when the look changes.
        EXPECT_LE(std::abs(placed.x0 - c->art.x0), 1);
        EXPECT_LE(std::abs(placed.y0 - c->art.y0), 1);
        EXPECT_LE(std::abs(placed.x1 - c->art.x1), 1);
        EXPECT_LE(std::abs(placed.y1 - c->art.y1), 1);
        break;
      }
      case VariantRole::MarksRadio:
        // The mark replaces just the radio cell in the control's top left corner and leaves the
        // label beside it alone.
        EXPECT_EQ(placed, Rect({c->art.x0, c->art.y0, c->art.x0 + ui::kRadioCellWidth,
                                c->art.y0 + ui::kRadioCellHeight}));
        break;
      case VariantRole::Surrounds:
        // The frame has to enclose the whole control, but by no more than 4 pixels on each side.
        EXPECT_TRUE(placed.Contains(c->art));
        EXPECT_LE(c->art.x0 - placed.x0, 4);
        EXPECT_LE(placed.x1 - c->art.x1, 4);
        EXPECT_LE(c->art.y0 - placed.y0, 4);
        EXPECT_LE(placed.y1 - c->art.y1, 4);
        break;
      case VariantRole::Underlines:
        // The line starts at the control's bottom edge or up to 2 pixels below it, and is at least
        // as wide as the control.
        EXPECT_GE(placed.y0, c->art.y1);
        EXPECT_LE(placed.y0 - c->art.y1, 2);
        EXPECT_LE(placed.x0, c->art.x0);
        EXPECT_GE(placed.x1, c->art.x1);
        break;
    }
  }
}

TEST(UiArt, LabelledControlsAreLettered) {
  // Lettering needs the fonts; without them the buttons would come out blank.
  for (const Control& c : ui::Controls()) {
    // List rows and check boxes carry their names beside or above the control.
    if (c.label.empty() || c.look == ui::Look::ListRow || c.look == ui::Look::CheckBox) continue;
    SCOPED_TRACE(c.name);
    // The text colour depends on the look. The count below takes exact matches only, so softened
    // pixels at the edges of letters don't add to it.
    const uint32_t ink = c.look == ui::Look::BlueButton ? ui::colour::kWhite
                         : c.look == ui::Look::Choice   ? ui::colour::kPanelText
                                                        : ui::colour::kGreyText;
    int count = 0;
    const Image& img = ImageOf(c.image);
    for (int y = c.art.y0; y < c.art.y1; ++y)
      for (int x = c.art.x0; x < c.art.x1; ++x) count += img.At(x, y) == ink;
    // At least 6 pixels of ink per character on average: a label of six letters needs 36.
    EXPECT_GE(count, 6 * static_cast<int>(c.label.size()));
  }
}

TEST(UiArt, PrintedValuesLandInWhiteFields) {
  // Group names, sizes, positions and the flying speed are printed over the art at run time.
  const ui::Screen screens[] = {{1150, 738}, {800, 600}, {1600, 1200}};
  for (const ui::TextSlot& t : ui::TextSlots()) {
    SCOPED_TRACE(t.name + " in " + std::to_string(t.image));
    const Rect text = ui::ImageTextRect(t);
    // The text position must not move against the art when the window size changes, as with the
    // hit rectangles.
    for (const ui::Screen& s : screens) EXPECT_EQ(ui::ImageTextRect(t, s), text);
    const Image& img = ImageOf(t.image);
    int white = 0;
    for (int y = text.y0; y < text.y1; ++y)
      for (int x = text.x0; x < text.x1; ++x) white += img.At(x, y) == ui::colour::kWhite;
    // Each pixel under the text must be plain white, so a printed value never runs over a border
    // or a label.
    EXPECT_EQ(white, text.Width() * text.Height());
  }
  // Fixes the number of slots, so the loop above can't pass by having nothing to check.
  EXPECT_EQ(ui::TextSlots().size(), 8u);
}

TEST(UiArt, PartPicturesAreWhatTheRendererDraws) {
  // A renderer that paints each request in its own colour and records it.
  std::set<std::tuple<int, int, int>> requests;
  // Model, group and view each drive one channel, so a pixel tells which request it came from:
  // model 2, group 1, view 0 gives Rgb(40, 70, 100).
  auto colourOf = [](int model, int group, int view) {
    return Rgb(20 * model, 40 * group + 30, 100 + 100 * view);
  };
  const UiArt art = GenerateInterfaceArt([&](int model, int group, int view, int w, int h) {
    requests.insert({model, group, view});
    return Image(w, h, colourOf(model, group, view));
  });
  for (int m = 1; m <= 8; ++m) {
    // Three list pictures and two whole-plane views have to be asked for each model.
    EXPECT_TRUE(requests.count({m, kFuselageGroup, kSideView}));
    EXPECT_TRUE(requests.count({m, kWingGroup, kTopView}));
    EXPECT_TRUE(requests.count({m, kStabGroup, kTopView}));
    EXPECT_TRUE(requests.count({m, kWholePlane, kTopView}));
    EXPECT_TRUE(requests.count({m, kWholePlane, kSideView}));
  }
  // The middle of each list row and of each base-model picture shows the renderer's picture.
  for (int page = 0; page < 2; ++page)
    for (int g = 0; g < 3; ++g)
      for (int r = 0; r < 4; ++r) {
        // Each page holds four models: page 1, row 2 is model 4 + 2 + 1 = 7.
        const int model = page * 4 + r + 1;
        const Image& img = FindUiBitmap(art, workshop::image::kListPages[page][g])->image;
        // Rows are 123 pixels apart from y = 10, and the sample is taken 70 pixels into the row,
        // so row 2 is read at y = 10 + 246 + 70 = 326. The loop's g is also the group number
        // passed to the renderer.
        EXPECT_EQ(img.At(128, 10 + 123 * r + 70),
                  colourOf(model, g, g == kFuselageGroup ? kSideView : kTopView));
      }
  // The top view of each model, in model order. Its side view has the next id, such as 194 and 195
  // for model 1.
  const int topIds[8] = {194, 218, 253, 255, 282, 284, 286, 288};
  for (int m = 1; m <= 8; ++m) {
    EXPECT_EQ(FindUiBitmap(art, topIds[m - 1])->image.At(128, 140),
              colourOf(m, kWholePlane, kTopView));
    EXPECT_EQ(FindUiBitmap(art, topIds[m - 1] + 1)->image.At(128, 128),
              colourOf(m, kWholePlane, kSideView));
  }
  // With nothing rendered the rows stay empty: the art draws no picture of its own.
  const UiArt empty =
      GenerateInterfaceArt([](int, int, int, int w, int h) { return Image(w, h, 0x00000000u); });
  EXPECT_EQ(FindUiBitmap(empty, 213)->image.At(128, 80), ui::colour::kListRow);
  EXPECT_EQ(FindUiBitmap(empty, 195)->image.At(128, 128), ui::colour::kListRow);
}

TEST(UiArt, GenerationIsDeterministic) {
  // A second full run, compared with the shared result. Equal pixels let the generated files be
  // rebuilt without spurious changes.
  const UiArt again = GenerateInterfaceArt(ui::RenderStandInPart);
  // Checked first because the loop reads both lists with the same index.
  ASSERT_EQ(again.bitmaps.size(), Art().bitmaps.size());
  for (size_t i = 0; i < again.bitmaps.size(); ++i)
    EXPECT_EQ(again.bitmaps[i].image.pixels, Art().bitmaps[i].image.pixels) << again.bitmaps[i].id;
  EXPECT_EQ(again.cursor.pixels, Art().cursor.pixels);
}

TEST(UiArt, CursorAndIcon) {
  const UiArt& art = Art();
  ASSERT_EQ(art.cursor.width, 32);
  ASSERT_EQ(art.cursor.height, 32);
  EXPECT_EQ(art.cursorHotX, 7);
  EXPECT_EQ(art.cursorHotY, 11);
  // The hot spot is a visible pixel at the tip: nothing of the picture lies above or left of it.
  EXPECT_EQ(art.cursor.At(7, 11) >> 24, 0xFFu);
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t a = art.cursor.At(x, y) >> 24;
      // Only fully clear or fully opaque pixels are accepted, with no soft edge.
      EXPECT_TRUE(a == 0 || a == 0xFF);
      opaque += a == 0xFF;
      // The picture may begin one pixel before the hot spot on each axis, at column 6 and row 10,
      // but no earlier.
      if (x < 6 || y < 10) {
        EXPECT_EQ(a, 0u) << x << "," << y;
      }
    }
  EXPECT_GT(opaque, 60);
  EXPECT_EQ(art.cursor.At(0, 0) >> 24, 0u);

  ASSERT_EQ(art.iconSizes.size(), 4u);
  // The order is fixed too: entry i must have exactly this width and height.
  const int sizes[4] = {16, 32, 48, 64};
  for (int i = 0; i < 4; ++i) {
    const Image& icon = art.iconSizes[i];
    EXPECT_EQ(icon.width, sizes[i]);
    EXPECT_EQ(icon.height, sizes[i]);
    EXPECT_EQ(icon.At(0, 0) >> 24, 0u);
    // The corner is clear and the middle opaque at each size; for the 48 pixel icon the middle is
    // (24, 24).
    EXPECT_EQ(icon.At(sizes[i] / 2, sizes[i] / 2) >> 24, 0xFFu);
  }
}

}  // namespace
}  // namespace artgen
