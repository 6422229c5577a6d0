// SPDX-License-Identifier: GPL-3.0-or-later
// Where every clickable control of the interface art lies (ui_layout.h), built from the
// program's layout tables.
//
// Sections, in file order:
//   Eval, Z/FromW/...            coordinates anchored to the window's edges and halves
//   ---- Paint Booth             AddPaintBooth
//   ---- Design Workshop         AddWorkshop and its parts (choices, base panel, buttons,
//                                lists, arrows, text slots)
//   ---- Control Panel           AddControlPanel
//   ---- View button strip       AddViewStrip
//   AllTables and the lookups    Controls, Variants, TextSlots, FindControl, ImageHitRect
#include "assets/generator/ui/ui_layout.h"

#include <optional>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "paint/paint_booth_layout.h"
#include "view/view_layout.h"
#include "workshop/workshop_layout.h"

namespace artgen::ui {

// Builds the tables of where each control, its alternative looks and the program's printed texts
// lie, and answers questions about them. A position is kept as a Coord, an anchor on the window
// plus an offset, and Eval turns it into pixels for a given window size. On first use AllTables
// runs one Add function per screen, each translating that screen's layout constants; the public
// functions then hand out views of this single set of tables. Positions inside a bitmap are found
// by subtracting the point where the bitmap is drawn.
int Eval(Coord c, Screen s) {
  int base = 0;
  switch (c.anchor) {
    case Anchor::Zero:
      base = 0;
      break;
    case Anchor::W:
      base = s.width;
      break;
    case Anchor::H:
      base = s.height;
      break;
    case Anchor::HalfW:
      // Integer halves, so an odd width rounds down: 1023 gives 511.
      base = s.width / 2;
      break;
    case Anchor::HalfH:
      base = s.height / 2;
      break;
    case Anchor::Lower:
      // Three quarters of the way down, halved twice in integers. Writing it as height * 3 / 4
      // would differ at some heights: for 603 this gives 301 + 150 = 451, the other 452.
      base = s.height / 2 + (s.height / 2) / 2;
      break;
  }
  // Only windows lower than 650 pixels are short: 649 gives 25 and 650 gives 0.
  const int o = s.height < 650 ? 25 : 0;
  // A positive shortShift moves the coordinate up in a short window, a negative one down. Offset
  // 100 from the top with shift 1 is 100 in a window 768 high and 75 in one 600 high.
  return base + c.offset - c.shortShift * o;
}

namespace {

// Screen coordinates in the generator's symbolic form.
constexpr Coord Z(int n, int shortShift = 0) {
  // The one helper that takes a shift; coordinates from the other anchors do not move in short
  // windows beyond what their anchor does.
  return {Anchor::Zero, n, shortShift};
}
constexpr Coord FromW(int n) {
  return {Anchor::W, n, 0};
}
constexpr Coord FromH(int n) {
  return {Anchor::H, n, 0};
}
constexpr Coord FromHalfW(int n) {
  return {Anchor::HalfW, n, 0};
}
constexpr Coord FromHalfH(int n) {
  return {Anchor::HalfH, n, 0};
}
constexpr Coord FromLower(int n) {
  return {Anchor::Lower, n, 0};
}

// The rectangle a hit area covers in the image drawn at `at`, for art that fills its hit area.
// Image rectangles stay put at every window size, so the default screen stands for all.
Rect HitInImage(const ScreenRect& hit, const ScreenPoint& at) {
  // The default screen is enough as long as the hit area and the bitmap share their anchors and
  // shifts, because these cancel in the subtraction. A hit edge at half width - 100 in a bitmap at
  // half width - 128 is column 28 at any width.
  const Screen s{};
  const int ox = Eval(at.x, s), oy = Eval(at.y, s);
  return {Eval(hit.x0, s) - ox, Eval(hit.y0, s) - oy, Eval(hit.x1, s) - ox, Eval(hit.y1, s) - oy};
}

// Takes the model number, which starts at 1; callers that count from 0 add one.
std::string ModelLabel(int model) {
  return ModelDisplayName(model).value;
}

// These texts go into a control's last field and state why its art does not fill the hit area. An
// empty text means that no such reason is given.
constexpr const char* kBoothRows =
    "the booth's button row holds 41-pixel buttons on rows 1 to 21 of a 25-row hit area";
constexpr const char* kPositionPlate =
    "the Position label is 90 pixels wide, as wide as its hover highlight";
constexpr const char* kDialogButton =
    "the OK and Cancel buttons are as wide as their hover highlights, one pixel inside the "
    "hit area on each side";

// The order of entries matters to the drawing code: list rows are numbered in the order found, and
// a bitmap with several placements is drawn from the first.
struct Tables {
  std::vector<Control> controls;
  std::vector<Variant> variants;
  std::vector<TextSlot> slots;
};

// ---- Paint Booth: positions from paint/paint_booth_layout.h, the lower buttons' hit areas
// from view/view_layout.h ---------------------------------------------------------------

ScreenRect BoothHit(paint::BoothArea area) {
  // The enum value is the index, so BoothArea and kBoothHitAreas must keep the same order. Columns
  // are measured from the right edge and rows from the middle of the window.
  const paint::BoothHitArea& a = paint::kBoothHitAreas[static_cast<int>(area)];
  return {FromW(a.left), FromHalfH(a.top), FromW(a.right), FromHalfH(a.bottom)};
}
// The lower buttons hang from the three-quarter line, not from the middle as the areas above do.
ScreenRect BoothLowerHit(const common::ScreenRect& r) {
  return {FromW(r.left), FromLower(r.top), FromW(r.right), FromLower(r.bottom)};
}

void AddPaintBooth(Tables& t) {
  using paint::BoothArea;
  const Coord rowTop = FromHalfH(paint::kBoothRowTop);
  // All five buttons share one bitmap, so they have the same drawing point and differ only in
  // their art rectangle.
  const ScreenPoint row{FromW(paint::kBoothImageLeft + paint::kBoothRowLeft), rowTop};
  // Where each 41-pixel button lies in the row bitmap and which bitmap shows it pressed.
  const struct {
    const char* name;
    std::optional<BoothArea> area;
    // The left edges leave room for 41 pixels each; the last button ends at 205 + 41 = 246, inside
    // the 256-pixel bitmap.
    int artLeft, pressedImage;
  } buttons[] = {{"Color", BoothArea::Color, 0, 175},
                 {"Next", BoothArea::Next, 52, 176},
                 {"Prev", BoothArea::Prev, 103, 177},
                 {"Save", BoothArea::Save, 154, 187},
                 {"Undo", BoothArea::Undo, 205, 178}};
  for (const auto& b : buttons) {
    const bool hasHit = b.area.has_value();
    t.controls.push_back({b.name,
                          174,
                          row,
                          hasHit,
                          hasHit ? BoothHit(*b.area) : ScreenRect{},
                          {b.artLeft, 1, b.artLeft + 41, 22},
                          Look::BlueButton,
                          b.name,
                          hasHit ? kBoothRows : ""});
    // The pressed looks are drawn where the program draws them; Save's where its button lies.
    const int pressedLeft = hasHit ? paint::kBoothPressedLeft[static_cast<int>(*b.area) - 1]
                                   : paint::kBoothRowLeft + b.artLeft;
    // The pressed look is a bitmap of its own, drawn from the top of the row. It is 23 rows high,
    // rows 0 to 22, and so covers the normal button on rows 1 to 21 with a row to spare above and
    // below.
    t.variants.push_back({b.name,
                          b.pressedImage,
                          {FromW(paint::kBoothImageLeft + pressedLeft), rowTop},
                          {0, 0, 41, 23},
                          Look::PressedButton,
                          VariantRole::Covers});
  }
  // The Trim button, in a bitmap of its own below Color.
  t.controls.push_back({"Trim",
                        paint::kBoothTrimBitmap,
                        {FromW(paint::kBoothImageLeft + paint::kBoothTrimLeft),
                         FromHalfH(paint::kBoothTrimTop)},
                        true,
                        BoothHit(BoothArea::Trim),
                        {0, 1, 41, 22},
                        Look::BlueButton,
                        "Trim",
                        kBoothRows});
  // Help and Next Step share this line, so they stay level at any window height.
  const Coord lowerTop = FromLower(paint::kBoothLowerButtonsDy);
  // Named apart from the workshop's button, which has the same label, because controls are looked
  // up by name. With a bitmap to itself, its art starts at (0, 0).
  t.controls.push_back({"Booth Help",
                        210,
                        {FromW(paint::kBoothImageLeft + paint::kBoothHelpLeft), lowerTop},
                        true,
                        BoothLowerHit(view::kBoothHelp),
                        {0, 0, 56, 20},
                        Look::GreyButton,
                        "Help",
                        ""});
  t.controls.push_back({"Booth Next Step",
                        244,
                        {FromW(paint::kBoothImageLeft + paint::kBoothNextStepLeft), lowerTop},
                        true,
                        BoothLowerHit(view::kBoothNextStep),
                        {0, 0, 114, 20},
                        Look::GreyButton,
                        "Next Step",
                        ""});
}

// ---- Design Workshop: workshop/workshop_layout.h ------------------------------------------

namespace ws = workshop;
namespace image = workshop::image;

// The same shift goes to the top and the bottom, so in a short window the area moves without
// changing height.
ScreenRect WorkshopHit(const workshop::Area& a) {
  return {FromHalfW(a.left), Z(a.top, a.shift), FromHalfW(a.right), Z(a.bottom, a.shift)};
}
// The workshop measures x from the exact half of the width; at even widths, the ones the art
// is checked at, that is the integer half.
ScreenPoint WorkshopAt(const workshop::Place& p) {
  // The casts cut towards zero, so -100.5 becomes -100, and 100.5 becomes 100.
  return {FromHalfW(static_cast<int>(p.dx)), Z(static_cast<int>(p.y), p.shift)};
}
// Uses only the top left corner of the highlight; its size comes from the art rectangle of the
// variant.
ScreenPoint WorkshopAt(const workshop::HoverArea& a) {
  return {FromHalfW(static_cast<int>(a.left)), Z(static_cast<int>(a.top), a.shift)};
}
// For loose numbers from the layout, where the caller has to pass the shift of the bitmap the
// point belongs to.
ScreenPoint WorkshopAt(float dx, float y, int shift) {
  return {FromHalfW(static_cast<int>(dx)), Z(static_cast<int>(y), shift)};
}

// The three group panels: Replace, Change size, Position.
void AddWorkshopChoices(Tables& t) {
  const char* panelNames[ws::kGroupCount] = {"Fuselage", "Wing", "Horizontal Stab"};
  const char* choiceNames[ws::kChoiceCount] = {"Replace", "Change size", "Position"};
  // Only the Position plate gives a reason for leaving part of its hit area bare.
  const char* choiceBare[ws::kChoiceCount] = {"", "", kPositionPlate};
  for (int g = 0; g < ws::kGroupCount; ++g) {
    const ScreenPoint at = WorkshopAt(ws::kGroupPanelPlaces[g]);
    for (int c = 0; c < ws::kChoiceCount; ++c) {
      // The group name makes this unique, as in "Wing Replace"; the two variants below carry the
      // same name so that they can be matched to the control.
      const std::string name = std::string(panelNames[g]) + " " + choiceNames[c];
      const ws::Area& area = ws::kChoiceAreas[g][c];
      // The label plate lies where its highlight is drawn, as wide and one row taller.
      const int labelLeft = static_cast<int>(ws::kChoiceLabelDx);
      // Relative to the panel bitmap, and therefore usable as art coordinates without subtracting
      // anything.
      const int labelTop = static_cast<int>(ws::kChoiceLabelDy[c]);
      const int labelWidth = static_cast<int>(ws::kChoiceLabelWidth[c]);
      t.controls.push_back(
          {name,
           image::kGroupPanels[g],
           at,
           true,
           WorkshopHit(area),
           {labelLeft, labelTop, labelLeft + labelWidth, labelTop + kRadioCellHeight},
           Look::Choice,
           choiceNames[c],
           choiceBare[c]});
      // The lit plate has the same width and height as the plain one and replaces it on screen. A
      // difference in size would leave the edges of the plain plate showing.
      t.variants.push_back({name,
                            image::kHighlights[c],
                            WorkshopAt(ws::ChoiceHoverArea(ws::Group(g), ws::Choice(c))),
                            {0, 0, labelWidth, kRadioCellHeight},
                            Look::ChoiceLit,
                            VariantRole::Covers});
      // The marker is placed by the hit area's top and shift, so it follows the choice in a short
      // window. Every choice adds a placement of the same bitmap.
      t.variants.push_back(
          {name,
           image::kMarker,
           {FromHalfW(static_cast<int>(ws::kModeMarkerDx)), Z(area.top, area.shift)},
           {0, 0, kRadioCellWidth, kRadioCellHeight},
           Look::RadioMarker,
           VariantRole::MarksRadio});
    }
  }
}

// Base Model panel: rows at image y 44 + 28 i, then Open and Save.
void AddWorkshopBasePanel(Tables& t) {
  // The radio rows, Open and Save all lie in one bitmap drawn at this point.
  const ScreenPoint base = WorkshopAt(ws::kBasePanelPlace);
  for (int i = 0; i < 8; ++i) {
    const std::string label = ModelLabel(i + 1);
    const ws::Area area = ws::BaseModelArea(i);
    // With i from 0 to 7 the plates start at rows 44 to 240. The hit area comes from BaseModelArea
    // instead, so the spacing of 28 here has to agree with it.
    t.controls.push_back({"Base Model " + label,
                          image::kBasePanel,
                          base,
                          true,
                          WorkshopHit(area),
                          {60, 44 + 28 * i, 160, 44 + 28 * i + kRadioCellHeight},
                          Look::Choice,
                          label,
                          ""});
    // BaseMarkerY is given the model number from 1, while BaseModelArea above takes the index from
    // 0.
    t.variants.push_back(
        {"Base Model " + label,
         image::kMarker,
         {FromHalfW(static_cast<int>(ws::kBaseMarkerDx)), Z(ws::BaseMarkerY(i + 1))},
         {0, 0, kRadioCellWidth, kRadioCellHeight},
         Look::RadioMarker,
         VariantRole::MarksRadio});
  }
  // Open and Save stand side by side on rows 316 to 335, inside the group box that the panel's
  // painter draws on rows 300 to 348.
  t.controls.push_back({"Open",
                        image::kBasePanel,
                        base,
                        true,
                        WorkshopHit(ws::kOpenArea),
                        {70, 316, 111, 335},
                        Look::BlueButton,
                        "Open",
                        ""});
  // The name is longer than the label because the booth already has a control named "Save", and
  // FindControl returns the first match.
  t.controls.push_back({"Save Aircraft File",
                        image::kBasePanel,
                        base,
                        true,
                        WorkshopHit(ws::kSaveArea),
                        {138, 316, 179, 335},
                        Look::BlueButton,
                        "Save",
                        ""});
}

// Help, Next Step and the page arrows.
void AddWorkshopButtons(Tables& t) {
  t.controls.push_back({"Workshop Help",
                        image::kHelp,
                        WorkshopAt(ws::kHelpPlace),
                        true,
                        WorkshopHit(ws::kHelpArea),
                        {0, 0, 56, 20},
                        Look::GreyButton,
                        "Help",
                        ""});
  // The lit button has the plain one's art rectangle but is placed by the hover area, so both
  // points must agree for it to cover the button exactly.
  t.variants.push_back({"Workshop Help",
                        image::kHelpLit,
                        WorkshopAt(ws::kHelpHoverArea),
                        {0, 0, 56, 20},
                        Look::GreyButtonLit,
                        VariantRole::Covers});
  // Fills its art rectangle of 128 by 32, larger than the booth's button of the same label, which
  // has a bitmap of its own.
  t.controls.push_back({"Workshop Next Step",
                        image::kNextStep,
                        WorkshopAt(ws::kNextStepPlace),
                        true,
                        WorkshopHit(ws::kNextStepArea),
                        {0, 0, 128, 32},
                        Look::GreyButton,
                        "Next Step",
                        ""});
  // Both arrows form one control with a single hit area; the look draws the pair, and no label is
  // needed.
  t.controls.push_back({"Page arrows",
                        image::kPageArrows,
                        WorkshopAt(ws::kPageArrowsPlace),
                        true,
                        WorkshopHit(ws::kPageArrowsArea),
                        {0, 0, 32, 77},
                        Look::ArrowPair,
                        "",
                        ""});
}

// Part lists: each row's art fills its hit area.
void AddWorkshopLists(Tables& t) {
  // All list pages are drawn at the same point, so switching the page or the group swaps the
  // bitmap in place.
  const ScreenPoint middle = WorkshopAt(ws::kMiddlePlace);
  const char* listNames[ws::kGroupCount] = {"Fuselage", "Wing", "Stab"};
  for (int page = 0; page < 2; ++page)
    for (int g = 0; g < ws::kGroupCount; ++g)
      for (int r = 0; r < 4; ++r) {
        // Four models to a page: page 0 holds models 1 to 4 and page 1 models 5 to 8. ListPage
        // works the number out again in the same way to choose the picture.
        const std::string label = ModelLabel(page * 4 + r + 1);
        const std::string name = std::string(listNames[g]) + " list " + label;
        // The row areas depend only on r, so a row has the same place on every page and for every
        // group.
        const ScreenRect hit = WorkshopHit(ws::kListRowAreas[r]);
        // Rows must go in from r = 0 upwards, because ListPage takes a row's number from its order
        // in the table.
        t.controls.push_back({name, image::kListPages[page][g], middle, true, hit,
                              HitInImage(hit, middle), Look::ListRow, label, ""});
        // The selection frame over the current model's row.
        t.variants.push_back({name,
                              image::kSelectionFrame,
                              WorkshopAt(ws::SelectionFramePlace(r)),
                              {10, 0, 246, 124},
                              Look::SelectFrame,
                              VariantRole::Surrounds});
      }
}

// Value arrows in the size and position panels; each arrow fills its hit area.
void AddWorkshopArrows(Tables& t) {
  // The size and position panels use the drawing point of the part lists.
  const ScreenPoint middle = WorkshopAt(ws::kMiddlePlace);
  const struct {
    const char* name;
    Look look;
  } sizeArrows[ws::kArrowCount] = {{"Width up", Look::ArrowUp},  {"Width down", Look::ArrowDown},
                                   {"Length up", Look::ArrowUp}, {"Length down", Look::ArrowDown},
                                   {"Height up", Look::ArrowUp}, {"Height down", Look::ArrowDown}};
  const char* positionNames[4] = {"Forward", "Back", "Higher", "Lower"};
  // The two panels share the arrow areas, so the first four arrows go in twice under different
  // names: index 0 is "Width up" in one and "Forward" in the other.
  for (int i = 0; i < ws::kArrowCount; ++i) {
    const ScreenRect hit = WorkshopHit(ws::kArrowAreas[i]);
    // The art is worked out from the hit area, so an arrow moved in the workshop layout is redrawn
    // in its new place.
    const Rect art = HitInImage(hit, middle);
    const Look look = sizeArrows[i].look;
    t.controls.push_back(
        {sizeArrows[i].name, image::kSizePanel, middle, true, hit, art, look, "", ""});
    // The position panel has two rows of two arrows; the third row exists only in the size panel.
    if (i < 4)
      t.controls.push_back(
          {positionNames[i], image::kPositionPanel, middle, true, hit, art, look, "", ""});
  }
}

void AddWorkshopTextSlots(Tables& t) {
  const ScreenPoint middle = WorkshopAt(ws::kMiddlePlace);
  // The group's name is printed for "Horizontal Stab" (its longest) at its x, and each value
  // at the wide value's x ("%2.0f", at most three characters in the 12-pixel bold face).
  const int textShift = ws::kMiddlePlace.shift;
  for (int id : {image::kSizePanel, image::kPositionPanel}) {
    // The text takes the shift of the bitmap it is printed on. Both move up together in a short
    // window, and the text stays in its field.
    t.slots.push_back({"Group name",
                       id,
                       middle,
                       WorkshopAt(ws::kGroupNameDx[ws::kStab], ws::kGroupNameY, textShift),
                       100,
                       15,
                       {56, 30, 200, 50}});
    // Fields start at rows 66, 111 and 155 and are 26 high. The third is moved up by one, 66 + 90
    // - 1 = 155, to match the label rows that SizePanel draws.
    const int rows = id == image::kSizePanel ? 3 : 2;
    for (int r = 0; r < rows; ++r)
      t.slots.push_back(
          {"Value " + std::to_string(r + 1),
           id,
           middle,
           WorkshopAt(ws::kWideValueDx, ws::kValueRowY[r], textShift),
           26,
           15,
           {132, 66 + 45 * r - (r == 2 ? 1 : 0), 184, 92 + 45 * r - (r == 2 ? 1 : 0)}});
  }
}

// The calls do not depend on each other's entries, but their order is the order of the tables, and
// within one bitmap it is also the drawing order.
void AddWorkshop(Tables& t) {
  AddWorkshopChoices(t);
  AddWorkshopBasePanel(t);
  AddWorkshopButtons(t);
  AddWorkshopLists(t);
  AddWorkshopArrows(t);
  AddWorkshopTextSlots(t);
}

// ---- Control Panel: view/view_layout.h ----------------------------------------------------

ScreenPoint PanelAt(int x, int y) {
  // Turns a pixel of the panel bitmap into a window position. The panel hangs from the window's
  // centre, so it stays centred at every size.
  return {FromHalfW(view::kPanelOffset.x + x), FromHalfH(view::kPanelOffset.y + y)};
}
// Converts two opposite corners, which keeps the width and height of the area unchanged.
ScreenRect PanelHit(const common::ScreenRect& r) {
  const ScreenPoint a = PanelAt(r.left, r.top), b = PanelAt(r.right, r.bottom);
  return {a.x, a.y, b.x, b.y};
}
// Panel items are already given in bitmap coordinates, so the art is the same rectangle without an
// offset. Were the panel offset -175, an item at 40 would have its hit edge at half width - 135,
// and subtracting the origin would lead back to 40.
Rect ArtOf(const common::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// How an item of the panel or the strip looks. Unless stated, its art fills its hit area.
struct ItemArt {
  // Compared as text with the names in the view layout, so an item renamed there must be renamed
  // here too.
  const char* name;
  Look look;
  const char* label;
};

void AddControlPanel(Tables& t) {
  const ItemArt items[] = {
      {"Workshop", Look::BlueButton, "Workshop"},
      {"PaintBooth", Look::BlueButton, "PaintBooth"},
      {"View Model", Look::BlueButton, "View Model"},
      {"Fly Model", Look::BlueButton, "Fly Model"},
      {"Side by side", Look::BlueButton, "Side by side"},
      {"Close box", Look::CloseBox, ""},
      {"OK", Look::BlueButton, "OK"},
      {"Cancel", Look::BlueButton, "Cancel"},
      {"Background", Look::CheckBox, "Background"},
      {"Buttons", Look::CheckBox, "Buttons"},
      {"Plane #1", Look::CheckBox, "Plane #1"},
      {"Plane #2", Look::CheckBox, "Plane #2"},
      {"Frames/Sec", Look::CheckBox, "Frames/Sec"},
      {"Speed up", Look::ArrowUp, ""},
      {"Speed down", Look::ArrowDown, ""},
      {"Real flight", Look::CheckBox, "Real flight"},
  };
  // OK and Cancel are drawn as wide as their highlights.
  const struct {
    const char* name;
    int image;
    // In panel coordinates, like the item areas; it serves both as the button's art and as the
    // place of its highlight.
    common::ScreenRect lit;
  } lits[] = {{"OK", view::kOkLitBitmap, view::kOkLit},
              {"Cancel", view::kCancelLitBitmap, view::kCancelLit}};

  const ScreenPoint origin = PanelAt(0, 0);
  // The layout's list decides what exists and in which order; the items above only add the looks.
  for (const view::PanelItem& item : view::kPanelItems) {
    const ItemArt* art = nullptr;
    for (const ItemArt& a : items)
      if (std::string_view(a.name) == item.name) art = &a;
    if (!art) continue;  // no art: the art tests report the missing control
    // Starts with art that fills the hit area; OK and Cancel get narrower art further down.
    Control c{item.name,        view::kPanelBitmap, origin,     true, PanelHit(item.area),
              ArtOf(item.area), art->look,          art->label, ""};
    const common::ScreenRect* lit = nullptr;
    int litImage = 0;
    for (const auto& l : lits)
      if (std::string_view(l.name) == item.name) {
        lit = &l.lit;
        litImage = l.image;
      }
    if (lit) {
      // Only the art changes. The hit area stays as wide as the layout makes it, and the text in
      // bare accounts for the pixels left over.
      c.art = ArtOf(*lit);
      c.bare = kDialogButton;
    }
    t.controls.push_back(c);
    // Placed at the corner of the same rectangle that the art was taken from, so the lit button
    // covers the plain one exactly. Its own art starts at (0, 0), as it has a separate bitmap.
    if (lit)
      t.variants.push_back({item.name,
                            litImage,
                            PanelAt(lit->left, lit->top),
                            {0, 0, lit->right - lit->left, lit->bottom - lit->top},
                            Look::BlueButtonLit,
                            VariantRole::Covers});
    // A negative markY stands for an item without a mark. The continue also skips the speed slot
    // below, so the item that brings that slot needs a markY of zero or more.
    if (item.markY < 0) continue;
    // Check boxes get the tick over them, function buttons the frame around them.
    if (art->look == Look::CheckBox)
      t.variants.push_back({item.name,
                            view::kCheckMarkBitmap,
                            PanelAt(view::kCheckMarkX, item.markY),
                            {0, 0, 12, 11},
                            Look::CheckBoxTicked,
                            VariantRole::Covers});
    else
      t.variants.push_back({item.name,
                            view::kSelectionFrameBitmap,
                            PanelAt(view::kSelectionFrameX, item.markY),
                            {0, 0, 79, 32},
                            Look::FunctionFrame,
                            VariantRole::Surrounds});
    // The slot belongs to the panel as a whole; it is tied to this one item to be added during the
    // same pass over the list.
    if (item.action == view::PanelAction::FramesPerSecond)
      // The flying speed, "%2d".
      t.slots.push_back({"Speed level",
                         view::kPanelBitmap,
                         origin,
                         PanelAt(view::kSpeedTextAt.x, view::kSpeedTextAt.y),
                         18,
                         15,
                         {256, 360, 285, 383}});
  }
}

// ---- View button strip: view/view_layout.h ------------------------------------------------

ScreenPoint StripAt(const view::Point& p) {
  // Measured from the right and bottom edges, so the strip keeps to that corner when the window
  // grows.
  return {FromW(p.x), FromH(p.y)};
}

void AddViewStrip(Tables& t) {
  const ItemArt items[] = {
      {"Move left", Look::ArrowLeft, ""},       {"Move right", Look::ArrowRight, ""},
      {"Move up", Look::ArrowUp, ""},           {"Move down", Look::ArrowDown, ""},
      {"Move nearer", Look::ArrowDownLeft, ""}, {"Move farther", Look::ArrowUpRight, ""},
      {"Turn left", Look::ArrowLeft, ""},       {"Turn right", Look::ArrowRight, ""},
      {"Roll left", Look::ArrowLeft, ""},       {"Roll right", Look::ArrowRight, ""},
      {"Pitch up", Look::ArrowUp, ""},          {"Pitch down", Look::ArrowDown, ""},
      {"Top view", Look::ViewTop, ""},          {"Side view", Look::ViewSide, ""},
      {"Bottom view", Look::ViewBelow, ""},     {"R", Look::BlueButton, "R"},
      {"2x", Look::BlueButton, "2x"},           {"P1", Look::BlueButton, "P1"},
      {"P2", Look::BlueButton, "P2"},           {"Auto-rotate", Look::AutoRotate, ""},
      {"PB", Look::BlueButton, "PB"},           {"DW", Look::BlueButton, "DW"},
  };
  // The drawing point of the one bitmap that holds all the strip's buttons.
  const ScreenPoint at = StripAt(view::kStripAt);
  for (const view::StripButton& b : view::kStripButtons) {
    const ItemArt* art = nullptr;
    for (const ItemArt& a : items)
      if (std::string_view(a.name) == b.name) art = &a;
    if (!art) continue;  // no art: the art tests report the missing control
    // The layout gives these areas from the window's corner and not from the strip, so they go
    // through StripAt as they stand.
    const ScreenPoint p0 = StripAt({b.area.left, b.area.top});
    const ScreenPoint p1 = StripAt({b.area.right, b.area.bottom});
    const ScreenRect hit{p0.x, p0.y, p1.x, p1.y};
    // Hit area and bitmap are both anchored to the right and bottom edges, so the subtraction
    // leaves plain bitmap coordinates for the art.
    t.controls.push_back({b.name, view::kStripBitmap, at, true, hit, HitInImage(hit, at), art->look,
                          art->label, ""});
  }
  // The underbar under the current plane's button.
  const struct {
    const char* control;
    // Where the underbar's bitmap is drawn, not where the bar itself shows: the bar is 16 by 3
    // pixels and starts 23 rows below this point.
    view::Point at;
  } bars[] = {{"P1", view::kUnderbarPlane1At}, {"P2", view::kUnderbarPlane2At}};
  // One bitmap with two placements; the control's name tells them apart.
  for (const auto& bar : bars)
    t.variants.push_back({bar.control,
                          view::kUnderbarBitmap,
                          StripAt(bar.at),
                          {1, 23, 17, 26},
                          Look::Underbar,
                          VariantRole::Underlines});
}

// The tables are built on the first call and not touched again. Spans and pointers into them
// therefore stay valid, which would not hold if entries were added later.
const Tables& AllTables() {
  static const Tables tables = [] {
    Tables t;
    AddPaintBooth(t);
    AddWorkshop(t);
    AddControlPanel(t);
    AddViewStrip(t);
    return t;
  }();
  return tables;
}

}  // namespace

// A view into the static table, not a copy; the first call of any lookup pays for building all the
// tables.
std::span<const Control> Controls() {
  return AllTables().controls;
}
std::span<const Variant> Variants() {
  return AllTables().variants;
}
std::span<const TextSlot> TextSlots() {
  return AllTables().slots;
}

// Gives the printed text's rectangle inside its bitmap at the given window size. It matches at
// every size only if text and bitmap share their anchors and shifts.
Rect ImageTextRect(const TextSlot& t, Screen s) {
  const int x = Eval(t.textAt.x, s) - Eval(t.drawnAt.x, s);
  const int y = Eval(t.textAt.y, s) - Eval(t.drawnAt.y, s);
  return {x, y, x + t.width, y + t.height};
}

// Compares whole names, case included, and returns the first match or nullptr. A second control
// with the same name could not be reached this way.
const Control* FindControl(std::string_view name) {
  for (const Control& c : Controls())
    if (c.name == name) return &c;
  return nullptr;
}

// Does what HitInImage does, but for a window size of the caller's choice, so the result can be
// compared between short and tall windows.
Rect ImageHitRect(const Control& c, Screen s) {
  const int ox = Eval(c.drawnAt.x, s), oy = Eval(c.drawnAt.y, s);
  return {Eval(c.hit.x0, s) - ox, Eval(c.hit.y0, s) - oy, Eval(c.hit.x1, s) - ox,
          Eval(c.hit.y1, s) - oy};
}

// Moves the variant's art by the distance between the two drawing points, which puts it in the
// control's bitmap. A pressed button drawn 52 pixels to the right of the row bitmap turns {0, 0,
// 41, 23} into {52, 0, 93, 23}.
Rect VariantArtInControlImage(const Variant& v, const Control& c, Screen s) {
  const int dx = Eval(v.drawnAt.x, s) - Eval(c.drawnAt.x, s);
  const int dy = Eval(v.drawnAt.y, s) - Eval(c.drawnAt.y, s);
  return v.art.Moved(dx, dy);
}

}  // namespace artgen::ui
