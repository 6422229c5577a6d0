// SPDX-License-Identifier: GPL-3.0-or-later
// Where every clickable control of the interface art lies. One table serves the drawing code
// and the art tests: each control names the bitmap it is drawn in, the screen position that
// bitmap is drawn at, the screen hit rectangle the program tests, and the rectangle the art
// fills inside the bitmap. The positions and hit rectangles come from the program's own layout
// tables (paint/paint_booth_layout.h, view/view_layout.h, workshop/workshop_layout.h); only the
// looks, labels, art rectangles and bare notes are the art's. Screen coordinates are kept
// symbolic (anchored to W, H and their halves) so the derived image rectangle can be checked to
// stay put at every window size.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace artgen::ui {

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // left/top inside, right/bottom outside

  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(int x, int y) const { return x >= x0 && y >= y0 && x < x1 && y < y1; }
  bool Contains(const Rect& r) const {
    return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1;
  }
  Rect Moved(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  bool operator==(const Rect&) const = default;
};

// What a screen coordinate is measured from.
enum class Anchor {
  Zero,
  W,      // back-buffer width
  H,      // back-buffer height
  HalfW,  // integer half of W
  HalfH,  // integer half of H
  Lower,  // integer half of H plus the integer half of that (the booth's lower buttons)
};

// anchor + offset - shortShift * o, where o is 25 on windows less than 650 high (the workshop
// moves its lower rows up on short windows).
struct Coord {
  Anchor anchor = Anchor::Zero;
  int offset = 0;
  int shortShift = 0;
};

struct Screen {
  int width = 1150;
  int height = 738;
};

int Eval(Coord c, Screen s);

struct ScreenPoint {
  Coord x, y;
};
struct ScreenRect {
  Coord x0, y0, x1, y1;
};

// The drawing vocabulary; each look paints with its own small palette.
enum class Look {
  BlueButton,     // blue face, white lettering
  BlueButtonLit,  // its hover look
  PressedButton,  // the grey pressed look of a blue button
  GreyButton,     // Help and Next Step
  GreyButtonLit,  // their highlighted look
  Choice,         // radio button with its label on a plate
  ChoiceLit,      // the hover look of a choice
  RadioMarker,    // a pressed radio button (drawn over the left cell of a choice)
  CheckBox,
  CheckBoxTicked,
  ArrowUp,  // small arrow buttons
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  ArrowUpRight,
  ArrowDownLeft,
  ArrowPair,  // an up and a down arrow button in one block
  CloseBox,
  ListRow,  // a row of a part list: name and picture
  ViewTop,  // view buttons showing the plane from the top, the side and below
  ViewSide,
  ViewBelow,
  AutoRotate,     // the circular arrow
  SelectFrame,    // a ring around the current part-list row
  FunctionFrame,  // the light-blue ring around a function button
  Underbar,
};

struct Control {
  std::string name;
  int image;            // bitmap id the control is drawn in
  ScreenPoint drawnAt;  // screen position of that bitmap's top-left corner
  bool hasHit;          // false for art that no click reaches (the row's Save button)
  ScreenRect hit;       // the program's hit rectangle, in screen coordinates
  Rect art;             // what the art fills, in image coordinates
  Look look;
  std::string label;
  // Why part of the hit rectangle lies outside the art; empty when the art covers it.
  std::string bare;
};

// A second bitmap drawn over a control: pressed, hover and checked looks cover it; selection
// frames surround it; the underbar sits below it.
enum class VariantRole { Covers, Surrounds, Underlines, MarksRadio };

struct Variant {
  std::string control;  // name of the control it belongs to
  int image;            // the variant's bitmap id
  ScreenPoint drawnAt;  // screen position of the variant bitmap
  Rect art;             // what the variant fills, in its own image coordinates
  Look look;
  VariantRole role;
};

// A place where the program prints a value over an image (a group's name, a size, the flying
// speed): the art gives it a white field that holds the text.
struct TextSlot {
  std::string name;
  int image;
  ScreenPoint drawnAt;  // screen position of the image
  ScreenPoint textAt;   // screen position the program prints at
  int width, height;    // room the longest printed text needs
  Rect field;           // the white field in image coordinates
};

std::span<const Control> Controls();
std::span<const TextSlot> TextSlots();
// The printed text's box in the slot's image coordinates.
Rect ImageTextRect(const TextSlot& t, Screen s = {});
std::span<const Variant> Variants();
const Control* FindControl(std::string_view name);

// The hit rectangle in the coordinates of the control's image, at the given screen size.
Rect ImageHitRect(const Control& c, Screen s = {});
// The variant's art in the coordinates of its control's image.
Rect VariantArtInControlImage(const Variant& v, const Control& c, Screen s = {});

// The radio cell at the left end of a choice plate.
constexpr int kRadioCellWidth = 24;
constexpr int kRadioCellHeight = 16;

}  // namespace artgen::ui
