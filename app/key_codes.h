// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The game's key codes and the one place where Qt's keys become them.
#include <cstdint>

namespace app {

constexpr int16_t KeyCodeLeft = 37;
constexpr int16_t KeyCodeRight = 39;
constexpr int16_t KeyCodeDown = 40;

// The code of a Qt key (Qt::Key); 0 for every key the game has no use for.
int16_t KeyCodeOf(int qtKey);
// The shift state of Qt's modifiers: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftStateOf(int qtModifiers);

}  // namespace app
