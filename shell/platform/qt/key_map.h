// SPDX-License-Identifier: GPL-3.0-or-later
// Qt key codes to the program's virtual-key codes.
#pragma once

namespace platform::qt {

// The virtual-key code of a Qt key (a Qt::Key value), or 0 when the program has none for it.
// keypad: the event carried the keypad modifier, so digits and + - * / . are numeric-pad keys.
int VirtualKeyFromQtKey(int qtKey, bool keypad);

}  // namespace platform::qt
