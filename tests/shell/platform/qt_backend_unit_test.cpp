// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend's pure pieces: the key table and the dialog-unit geometry.
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include "shell/platform/qt/dialog_units.h"
#include "shell/platform/qt/key_map.h"
#include "shell/platform/window_system.h"

namespace platform::qt {
namespace {

TEST(QtKeyMap, MapsTheKeysTheProgramUses) {
  struct Case {
    int qtKey;
    bool keypad;
    int expected;
  };
  const Case cases[] = {
      {Qt::Key_A, false, 'A'},
      {Qt::Key_Q, false, 'Q'},
      {Qt::Key_Z, false, 'Z'},
      {Qt::Key_0, false, '0'},
      {Qt::Key_1, false, '1'},
      {Qt::Key_9, false, '9'},
      {Qt::Key_Exclam, false, '1'},  // shift+1 still names the 1 key
      {Qt::Key_ParenRight, false, '0'},
      {Qt::Key_F1, false, vk::kF1},
      {Qt::Key_F11, false, vk::kF11},
      {Qt::Key_F12, false, vk::kF12},
      {Qt::Key_Left, false, vk::kLeft},
      {Qt::Key_Up, false, vk::kUp},
      {Qt::Key_Right, false, vk::kRight},
      {Qt::Key_Down, false, vk::kDown},
      {Qt::Key_Space, false, vk::kSpace},
      {Qt::Key_Return, false, vk::kReturn},
      {Qt::Key_Enter, true, vk::kReturn},
      {Qt::Key_Escape, false, vk::kEscape},
      {Qt::Key_Shift, false, vk::kShift},
      {Qt::Key_Control, false, vk::kControl},
      {Qt::Key_Alt, false, vk::kMenu},
      {Qt::Key_Tab, false, vk::kTab},
      {Qt::Key_Backspace, false, vk::kBack},
      // The numeric pad: its digits and signs are their own keys, not the main ones.
      {Qt::Key_1, true, vk::kNumpad1},
      {Qt::Key_2, true, vk::kNumpad2},
      {Qt::Key_0, true, vk::kNumpad0},
      {Qt::Key_Plus, true, vk::kAdd},
      {Qt::Key_Minus, true, vk::kSubtract},
      {Qt::Key_Asterisk, true, vk::kMultiply},
      {Qt::Key_Slash, true, vk::kDivide},
      {Qt::Key_Period, true, vk::kDecimal},
      // With Num Lock off the pad sends navigation keys, which stay navigation keys.
      {Qt::Key_End, true, vk::kEnd},
      {Qt::Key_Down, true, vk::kDown},
      // Keys the program has no code for.
      {Qt::Key_Plus, false, 0},
      {Qt::Key_Minus, false, 0},
      {Qt::Key_Meta, false, 0},
      {Qt::Key_CapsLock, false, 0},
      {Qt::Key_unknown, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.expected)
        << "Qt key 0x" << std::hex << c.qtKey << (c.keypad ? " (keypad)" : "");
}

TEST(DialogUnits, BaseUnitsAreTheAverageCharacterWidthAndTheLineHeight) {
  // The classic 8-point dialog font at 96 dpi: the alphabet is 312 pixels wide, lines 13.
  EXPECT_EQ(BaseUnitsFromFont(312, 13).x, 6);
  EXPECT_EQ(BaseUnitsFromFont(312, 13).y, 13);
  // Rounding of the average: 338/26 = 13 -> 7; 337/26 = 12 -> 6.
  EXPECT_EQ(BaseUnitsFromFont(338, 14).x, 7);
  EXPECT_EQ(BaseUnitsFromFont(337, 14).x, 6);
}

TEST(DialogUnits, ConvertsTheDialogSizesToPixels) {
  const DialogBaseUnits base{6, 13};
  // The About box, 250 x 121 units.
  EXPECT_EQ(DialogUnitsToPixels(base, 0, 0, 250, 121), (Rect{0, 0, 375, 197}));
  // The help boxes, 407 units wide: 610.5 rounds up.
  EXPECT_EQ(DialogUnitsToPixels(base, 0, 0, 407, 407), (Rect{0, 0, 611, 661}));
  // An item: the origin and the size are scaled separately, as the window system does.
  EXPECT_EQ(DialogUnitsToPixels(base, 7, 10, 360, 8), (Rect{11, 16, 551, 29}));
}

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDivRound(5, 3, 2), 8);    // 7.5
  EXPECT_EQ(MulDivRound(-5, 3, 2), -8);  // -7.5
  EXPECT_EQ(MulDivRound(7, 6, 4), 11);   // 10.5
  EXPECT_EQ(MulDivRound(1, 1, 3), 0);
  EXPECT_EQ(MulDivRound(1, 1, 0), 0);  // no division by zero
}

TEST(DialogUnits, FallbackFontsForTheDialogFaces) {
  EXPECT_EQ(FallbackFontFamily("Verdana"), "DejaVu Sans");
  EXPECT_EQ(FallbackFontFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(FallbackFontFamily("ms sans serif"), "Liberation Sans");
  EXPECT_EQ(FallbackFontFamily("Some Unknown Face"), "Sans Serif");
}

}  // namespace
}  // namespace platform::qt
