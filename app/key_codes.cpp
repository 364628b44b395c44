// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/key_codes.h"

#include <Qt>

namespace app {

// Turns Qt's keys and modifiers into the codes KeyPreview hands the game; on 0 it lets the key
// pass.
int16_t KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return KeyCodeLeft;
    case Qt::Key_Right:
      return KeyCodeRight;
    case Qt::Key_Down:
      return KeyCodeDown;
    default:
      return 0;
  }
}

// The flags combine: Shift with Alt gives 1 + 4 = 5.
int16_t ShiftStateOf(int qtModifiers) {
  int16_t state = 0;
  if (qtModifiers & Qt::ShiftModifier) state |= 1;
  if (qtModifiers & Qt::ControlModifier) state |= 2;
  if (qtModifiers & Qt::AltModifier) state |= 4;
  return state;
}

}  // namespace app
