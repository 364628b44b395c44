// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The computer's choice of column: a fixed cascade of five stages on the live
// Board (win, block, spoil the human's threat, make a threat, a safe random
// column). It reads the board and changes nothing.

#include <cstdint>
#include <optional>

#include "opponent/random_source.h"

namespace opponent {

struct Move {
  int16_t col;
  int16_t row;
  friend bool operator==(const Move&, const Move&) = default;
};

// The cell of the computer's piece, or nothing when every column is full.
// `random` is asked only when the choice falls to the random stage.
std::optional<Move> ChooseColumn(const UniformSource& random);

// The weighted column of one draw: floor(r * (Cols - 1) + 0.5) + 1, which
// makes the two end columns half as likely as the others.
int16_t RandomColumn(double r);

}  // namespace opponent
