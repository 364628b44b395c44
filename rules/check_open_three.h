// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/board.h"

namespace rules {

// Would a piece of `code` at (col, row) make three in a row with two pieces
// of `code` on `board`, (col, row) being one end, while the cell beyond that
// end is the lowest free cell of its column on the live Board? Vertical lines
// and threes with (col, row) in the middle are not considered.
bool CheckOpenThree(int16_t col, int16_t row, int32_t code, const BoardGrid& board);

}  // namespace rules
