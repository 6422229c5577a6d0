#include "assets/generator/ui/ui_layout.h"

#include <string>
#include <vector>

namespace artgen::ui {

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
      base = s.width / 2;
      break;
    case Anchor::HalfH:
      base = s.height / 2;
      break;
    case Anchor::Lower:
      base = s.height / 2 + (s.height / 2) / 2;
      break;
  }
  const int o = s.height < 650 ? 25 : 0;
  return base + c.offset - c.shortShift * o;
}

namespace {

// Screen coordinates, written the way the program's hit tests write them.
constexpr Coord Z(int n, int shortShift = 0) {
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

constexpr const char* kBoothRows =
    "the booth's button row holds 41-pixel buttons on rows 1 to 21 of a 25-row hit area";
constexpr const char* kPositionPlate =
    "the Position label is 90 pixels wide, as wide as its hover highlight";
constexpr const char* kDialogButton =
    "the OK and Cancel buttons are as wide as their hover highlights, one pixel inside the "
    "hit area on each side";

struct Tables {
  std::vector<Control> controls;
  std::vector<Variant> variants;
  std::vector<TextSlot> slots;
};

void AddPaintBooth(Tables& t) {
  const ScreenPoint row{FromW(-295), FromHalfH(108)};
  struct B {
    const char* name;
    int hitLeft, hitRight, artLeft, pressedImage;
  };
  // Buttons 41 wide at image x 0, 52, 103, 154, 205; Save has no hit area.
  const B buttons[] = {{"Color", -295, -255, 0, 175},
                       {"Next", -243, -204, 52, 176},
                       {"Prev", -192, -150, 103, 177},
                       {"Save", 0, 0, 154, 187},
                       {"Undo", -90, -51, 205, 178}};
  for (const B& b : buttons) {
    const bool hasHit = b.hitLeft != 0;
    t.controls.push_back({b.name,
                          174,
                          row,
                          hasHit,
                          {FromW(b.hitLeft), FromHalfH(108), FromW(b.hitRight), FromHalfH(133)},
                          {b.artLeft, 1, b.artLeft + 41, 22},
                          Look::BlueButton,
                          b.name,
                          hasHit ? kBoothRows : ""});
    // The pressed looks are drawn where their button lies in the row (41x23, top-left).
    t.variants.push_back({b.name,
                          b.pressedImage,
                          {FromW(-295 + b.artLeft), FromHalfH(108)},
                          {0, 0, 41, 23},
                          Look::PressedButton,
                          VariantRole::Covers});
  }
  t.controls.push_back({"Booth Help",
                        210,
                        {FromW(-254), FromLower(20)},
                        true,
                        {FromW(-254), FromLower(20), FromW(-199), FromLower(40)},
                        {0, 0, 56, 20},
                        Look::GreyButton,
                        "Help",
                        ""});
  t.controls.push_back({"Booth Next Step",
                        244,
                        {FromW(-160), FromLower(20)},
                        true,
                        {FromW(-160), FromLower(20), FromW(-47), FromLower(40)},
                        {0, 0, 114, 20},
                        Look::GreyButton,
                        "Next Step",
                        ""});
}

void AddWorkshop(Tables& t) {
  // Group panels at (w - 400, 80), (w - 400, 258 - o), (w - 400, 436 - 2o).
  const struct {
    const char* group;
    int image, top, shift;
  } panels[] = {{"Fuselage", 196, 80, 0}, {"Wing", 197, 258, 1}, {"Horizontal Stab", 198, 436, 2}};
  const struct {
    const char* choice;
    int dy, hitRight, artRight, hoverImage;
    const char* bare;
  } choices[] = {{"Replace", 40, -250, 150, 242, ""},
                 {"Change size", 68, -225, 177, 241, ""},
                 {"Position", 96, -245, 150, 240, kPositionPlate}};
  for (const auto& p : panels) {
    const ScreenPoint at{FromHalfW(-400), Z(p.top, p.shift)};
    for (const auto& c : choices) {
      const std::string name = std::string(p.group) + " " + c.choice;
      const int y = p.top + c.dy;
      t.controls.push_back(
          {name,
           p.image,
           at,
           true,
           {FromHalfW(-340), Z(y, p.shift), FromHalfW(c.hitRight), Z(y + 15, p.shift)},
           {60, c.dy, c.artRight, c.dy + kRadioCellHeight},
           Look::Choice,
           c.choice,
           c.bare});
      t.variants.push_back({name,
                            c.hoverImage,
                            {FromHalfW(-340), Z(y, p.shift)},
                            {0, 0, c.artRight - 60, kRadioCellHeight},
                            Look::ChoiceLit,
                            VariantRole::Covers});
      t.variants.push_back({name,
                            217,
                            {FromHalfW(-340), Z(y, p.shift)},
                            {0, 0, kRadioCellWidth, kRadioCellHeight},
                            Look::RadioMarker,
                            VariantRole::MarksRadio});
    }
  }

  // Base Model panel at (w + 150, 80): rows at image y 44 + 28 i.
  const ScreenPoint base{FromHalfW(150), Z(80)};
  for (int i = 0; i < 8; ++i) {
    const std::string name = "Base Model " + std::string(kModelNames[i]);
    t.controls.push_back({name,
                          199,
                          base,
                          true,
                          {FromHalfW(210), Z(124 + 28 * i), FromHalfW(310), Z(139 + 28 * i)},
                          {60, 44 + 28 * i, 160, 44 + 28 * i + kRadioCellHeight},
                          Look::Choice,
                          std::string(kModelNames[i]),
                          ""});
    t.variants.push_back({name,
                          217,
                          {FromHalfW(210), Z(124 + 28 * i)},
                          {0, 0, kRadioCellWidth, kRadioCellHeight},
                          Look::RadioMarker,
                          VariantRole::MarksRadio});
  }
  t.controls.push_back({"Open",
                        199,
                        base,
                        true,
                        {FromHalfW(220), Z(396), FromHalfW(261), Z(415)},
                        {70, 316, 111, 335},
                        Look::BlueButton,
                        "Open",
                        ""});
  t.controls.push_back({"Save Aircraft File",
                        199,
                        base,
                        true,
                        {FromHalfW(288), Z(396), FromHalfW(329), Z(415)},
                        {138, 316, 179, 335},
                        Look::BlueButton,
                        "Save",
                        ""});

  t.controls.push_back({"Workshop Help",
                        210,
                        {FromHalfW(250), Z(460)},
                        true,
                        {FromHalfW(250), Z(460), FromHalfW(306), Z(480)},
                        {0, 0, 56, 20},
                        Look::GreyButton,
                        "Help",
                        ""});
  t.variants.push_back({"Workshop Help",
                        243,
                        {FromHalfW(250), Z(460)},
                        {0, 0, 56, 20},
                        Look::GreyButtonLit,
                        VariantRole::Covers});
  t.controls.push_back({"Workshop Next Step",
                        211,
                        {FromHalfW(230), Z(532, 1)},
                        true,
                        {FromHalfW(230), Z(532, 1), FromHalfW(358), Z(564, 1)},
                        {0, 0, 128, 32},
                        Look::GreyButton,
                        "Next Step",
                        ""});
  t.controls.push_back({"Page arrows",
                        212,
                        {FromHalfW(145), Z(480, 2)},
                        true,
                        {FromHalfW(145), Z(480, 2), FromHalfW(177), Z(557, 2)},
                        {0, 0, 32, 77},
                        Look::ArrowPair,
                        "",
                        ""});

  // Part lists at (w - 128, 60 - o): four rows from x = v - 118 to v + 118.
  const int rowTop[4] = {70, 194, 318, 441};
  const int rowBottom[4] = {192, 316, 439, 562};
  const char* groups[3] = {"Fuselage", "Wing", "Stab"};
  for (int page = 0; page < 2; ++page)
    for (int g = 0; g < 3; ++g) {
      const int image = kListPages[page][g];
      const ScreenPoint at{FromHalfW(-128), Z(60, 1)};
      for (int r = 0; r < 4; ++r) {
        const int model = page * 4 + r;
        const std::string name =
            std::string(groups[g]) + " list " + std::string(kModelNames[model]);
        t.controls.push_back(
            {name,
             image,
             at,
             true,
             {FromHalfW(-118), Z(rowTop[r], 1), FromHalfW(118), Z(rowBottom[r], 1)},
             {10, rowTop[r] - 60, 246, rowBottom[r] - 60},
             Look::ListRow,
             std::string(kModelNames[model]),
             ""});
        // The selection frame over the current model's row.
        t.variants.push_back({name,
                              216,
                              {FromHalfW(-128), Z(70 + 123 * r, 1)},
                              {10, 0, 246, 124},
                              Look::SelectFrame,
                              VariantRole::Surrounds});
      }
    }

  // Value arrows, x = v + 63 to v + 76, in the size (246) and position (247) panels.
  const ScreenPoint middle{FromHalfW(-128), Z(60, 1)};
  const struct {
    const char* name;
    int top;
    Look look;
  } arrows[] = {{"Width up", 126, Look::ArrowUp},  {"Width down", 141, Look::ArrowDown},
                {"Length up", 171, Look::ArrowUp}, {"Length down", 186, Look::ArrowDown},
                {"Height up", 215, Look::ArrowUp}, {"Height down", 230, Look::ArrowDown}};
  const char* positionNames[4] = {"Forward", "Back", "Higher", "Lower"};
  for (int i = 0; i < 6; ++i) {
    const auto& a = arrows[i];
    const ScreenRect hit{FromHalfW(63), Z(a.top, 1), FromHalfW(76), Z(a.top + 11, 1)};
    const Rect art{191, a.top - 60, 204, a.top - 60 + 11};
    t.controls.push_back({a.name, 246, middle, true, hit, art, a.look, "", ""});
    if (i < 4)
      t.controls.push_back({positionNames[i], 247, middle, true, hit, art, a.look, "", ""});
  }

  // The program prints the group's name at (w - 60, 92 - o) for "Horizontal Stab" (its longest),
  // and each value at x = w + 13 or w + 16 from y = 130 - o, 175 - o, 220 - o ("%2.0f", at most
  // three characters in the 12-pixel bold face).
  for (int id : {246, 247}) {
    t.slots.push_back(
        {"Group name", id, middle, {FromHalfW(-60), Z(92, 1)}, 100, 15, {56, 30, 200, 50}});
    const int rows = id == 246 ? 3 : 2;
    for (int r = 0; r < rows; ++r)
      t.slots.push_back(
          {"Value " + std::to_string(r + 1),
           id,
           middle,
           {FromHalfW(13), Z(130 + 45 * r, 1)},
           26,
           15,
           {132, 66 + 45 * r - (r == 2 ? 1 : 0), 184, 92 + 45 * r - (r == 2 ? 1 : 0)}});
  }
}

void AddControlPanel(Tables& t) {
  // Everything relative to X0 = W/2 - 175, Y0 = H/2 - 225 (integer halves).
  const ScreenPoint origin{FromHalfW(-175), FromHalfH(-225)};
  auto hit = [](int x0, int y0, int x1, int y1) {
    return ScreenRect{FromHalfW(-175 + x0), FromHalfH(-225 + y0), FromHalfW(-175 + x1),
                      FromHalfH(-225 + y1)};
  };
  auto at = [](int x, int y) { return ScreenPoint{FromHalfW(-175 + x), FromHalfH(-225 + y)}; };
  const char* functions[5] = {"Workshop", "PaintBooth", "View Model", "Fly Model", "Side by side"};
  for (int k = 0; k < 5; ++k) {
    const int y = 80 + 41 * k;
    t.controls.push_back({functions[k],
                          182,
                          origin,
                          true,
                          hit(56, y, 129, y + 26),
                          {56, y, 129, y + 26},
                          Look::BlueButton,
                          functions[k],
                          ""});
    t.variants.push_back({functions[k],
                          184,
                          at(53, y - 3),
                          {0, 0, 79, 32},
                          Look::FunctionFrame,
                          VariantRole::Surrounds});
  }
  t.controls.push_back({"Close box",
                        182,
                        origin,
                        true,
                        hit(322, 6, 342, 26),
                        {322, 6, 342, 26},
                        Look::CloseBox,
                        "",
                        ""});
  t.controls.push_back({"OK",
                        182,
                        origin,
                        true,
                        hit(246, 100, 309, 120),
                        {247, 100, 308, 120},
                        Look::BlueButton,
                        "OK",
                        kDialogButton});
  t.variants.push_back(
      {"OK", 185, at(247, 100), {0, 0, 61, 20}, Look::BlueButtonLit, VariantRole::Covers});
  t.controls.push_back({"Cancel",
                        182,
                        origin,
                        true,
                        hit(246, 131, 309, 151),
                        {247, 131, 308, 151},
                        Look::BlueButton,
                        "Cancel",
                        kDialogButton});
  t.variants.push_back(
      {"Cancel", 186, at(247, 131), {0, 0, 61, 20}, Look::BlueButtonLit, VariantRole::Covers});
  const char* boxes[5] = {"Background", "Buttons", "Plane #1", "Plane #2", "Frames/Sec"};
  for (int k = 0; k < 5; ++k) {
    const int y = 198 + 17 * k;
    t.controls.push_back({boxes[k],
                          182,
                          origin,
                          true,
                          hit(290, y, 302, y + 11),
                          {290, y, 302, y + 11},
                          Look::CheckBox,
                          boxes[k],
                          ""});
    t.variants.push_back(
        {boxes[k], 183, at(290, y), {0, 0, 12, 11}, Look::CheckBoxTicked, VariantRole::Covers});
  }
  // The flying speed, "%2d" at (X0 + 263, Y0 + 363).
  t.slots.push_back({"Speed level", 182, origin, at(263, 363), 18, 15, {256, 360, 285, 383}});
  t.controls.push_back({"Speed up",
                        182,
                        origin,
                        true,
                        hit(287, 363, 295, 371),
                        {287, 363, 295, 371},
                        Look::ArrowUp,
                        "",
                        ""});
  t.controls.push_back({"Speed down",
                        182,
                        origin,
                        true,
                        hit(287, 374, 295, 382),
                        {287, 374, 295, 382},
                        Look::ArrowDown,
                        "",
                        ""});
}

void AddViewStrip(Tables& t) {
  // The strip is drawn at (W - 300, H - 86); its hit tests are written from W and H.
  const ScreenPoint at{FromW(-300), FromH(-86)};
  const struct {
    const char* name;
    int x0, y0, x1, y1;  // screen offsets from (W, H)
    Look look;
    const char* label;
  } items[] = {
      {"Move left", -169, -61, -161, -51, Look::ArrowLeft, ""},
      {"Move right", -126, -61, -118, -51, Look::ArrowRight, ""},
      {"Move up", -148, -82, -138, -74, Look::ArrowUp, ""},
      {"Move down", -148, -39, -138, -31, Look::ArrowDown, ""},
      {"Move nearer", -157, -49, -149, -43, Look::ArrowDownLeft, ""},
      {"Move farther", -138, -70, -130, -64, Look::ArrowUpRight, ""},
      {"Turn left", -110, -61, -100, -53, Look::ArrowLeft, ""},
      {"Turn right", -55, -61, -45, -53, Look::ArrowRight, ""},
      {"Roll left", -81, -52, -73, -42, Look::ArrowLeft, ""},
      {"Roll right", -82, -71, -74, -61, Look::ArrowRight, ""},
      {"Pitch up", -92, -60, -82, -52, Look::ArrowUp, ""},
      {"Pitch down", -73, -60, -63, -52, Look::ArrowDown, ""},
      {"Top view", -296, -78, -265, -49, Look::ViewTop, ""},
      {"Side view", -254, -78, -221, -62, Look::ViewSide, ""},
      {"Bottom view", -210, -78, -179, -49, Look::ViewBelow, ""},
      {"R", -256, -58, -244, -48, Look::BlueButton, "R"},
      {"2x", -233, -58, -218, -48, Look::BlueButton, "2x"},
      {"P1", -266, -43, -253, -32, Look::BlueButton, "P1"},
      {"P2", -224, -43, -210, -32, Look::BlueButton, "P2"},
      {"Auto-rotate", -246, -43, -230, -29, Look::AutoRotate, ""},
      {"PB", -295, -43, -278, -32, Look::BlueButton, "PB"},
      {"DW", -197, -43, -177, -32, Look::BlueButton, "DW"},
  };
  for (const auto& i : items)
    t.controls.push_back({i.name,
                          164,
                          at,
                          true,
                          {FromW(i.x0), FromH(i.y0), FromW(i.x1), FromH(i.y1)},
                          {300 + i.x0, 86 + i.y0, 300 + i.x1, 86 + i.y1},
                          i.look,
                          i.label,
                          ""});
  // The underbar under the current plane's button: (W - 268, H - 54) or (W - 226, H - 54).
  t.variants.push_back({"P1",
                        179,
                        {FromW(-268), FromH(-54)},
                        {1, 23, 17, 26},
                        Look::Underbar,
                        VariantRole::Underlines});
  t.variants.push_back({"P2",
                        179,
                        {FromW(-226), FromH(-54)},
                        {1, 23, 17, 26},
                        Look::Underbar,
                        VariantRole::Underlines});
}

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

std::span<const Control> Controls() {
  return AllTables().controls;
}
std::span<const Variant> Variants() {
  return AllTables().variants;
}
std::span<const TextSlot> TextSlots() {
  return AllTables().slots;
}

Rect ImageTextRect(const TextSlot& t, Screen s) {
  const int x = Eval(t.textAt.x, s) - Eval(t.drawnAt.x, s);
  const int y = Eval(t.textAt.y, s) - Eval(t.drawnAt.y, s);
  return {x, y, x + t.width, y + t.height};
}

const Control* FindControl(std::string_view name) {
  for (const Control& c : Controls())
    if (c.name == name) return &c;
  return nullptr;
}

Rect ImageHitRect(const Control& c, Screen s) {
  const int ox = Eval(c.drawnAt.x, s), oy = Eval(c.drawnAt.y, s);
  return {Eval(c.hit.x0, s) - ox, Eval(c.hit.y0, s) - oy, Eval(c.hit.x1, s) - ox,
          Eval(c.hit.y1, s) - oy};
}

Rect VariantArtInControlImage(const Variant& v, const Control& c, Screen s) {
  const int dx = Eval(v.drawnAt.x, s) - Eval(c.drawnAt.x, s);
  const int dy = Eval(v.drawnAt.y, s) - Eval(c.drawnAt.y, s);
  return v.art.Moved(dx, dy);
}

}  // namespace artgen::ui
