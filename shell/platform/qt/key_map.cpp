// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/qt/key_map.h"

#include <QtCore/qnamespace.h>

#include "shell/platform/window_system.h"

namespace platform::qt {

// Translates a Qt key code to a virtual-key code, or 0 when there is none. Keypad keys go through
// their own table first, and those it does not list fall through to the main one. That order
// matters because Qt uses the same code for a digit or an asterisk on either part of the keyboard.
int VirtualKeyFromQtKey(int key, bool keypad) {
  if (keypad) {
    // Relies on both digit ranges being consecutive: Key_7 gives kNumpad0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::kNumpad0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Plus:
        return vk::kAdd;
      case Qt::Key_Minus:
        return vk::kSubtract;
      case Qt::Key_Asterisk:
        return vk::kMultiply;
      case Qt::Key_Slash:
        return vk::kDivide;
      // The pad's decimal key sends a period or a comma depending on the layout.
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return vk::kDecimal;
      case Qt::Key_Enter:
        return vk::kReturn;
    }
    // With Num Lock off the pad sends navigation keys; they map like the main ones below.
  }
  // Qt reports the same code for a letter with or without Shift, so the result is the upper-case
  // character: Key_C gives 'A' + 2.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vk::kF1 + (key - Qt::Key_F1);
  switch (key) {
    // Shifted digits of a US layout still name the digit key.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    // A keypad asterisk has already returned kMultiply, so this one is Shift+8.
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Backspace:
      return vk::kBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; it is still the Tab key.
    case Qt::Key_Backtab:
      return vk::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::kReturn;
    case Qt::Key_Shift:
      return vk::kShift;
    case Qt::Key_Control:
      return vk::kControl;
    case Qt::Key_Alt:
      return vk::kMenu;
    case Qt::Key_Escape:
      return vk::kEscape;
    case Qt::Key_Space:
      return vk::kSpace;
    case Qt::Key_PageUp:
      return vk::kPrior;
    case Qt::Key_PageDown:
      return vk::kNext;
    case Qt::Key_End:
      return vk::kEnd;
    case Qt::Key_Home:
      return vk::kHome;
    case Qt::Key_Left:
      return vk::kLeft;
    case Qt::Key_Up:
      return vk::kUp;
    case Qt::Key_Right:
      return vk::kRight;
    case Qt::Key_Down:
      return vk::kDown;
    case Qt::Key_Insert:
      return vk::kInsert;
    case Qt::Key_Delete:
      return vk::kDelete;
  }
  // Reached by F13 and above, and by main-keyboard punctuation not listed, such as Key_Plus.
  return 0;
}

}  // namespace platform::qt
