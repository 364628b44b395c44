// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/board.h"

namespace rules {

// Would a piece of `code` in `cell` make four in a row on `board`? The cell
// itself is never read. Every line found appends its two end cells to
// `lines` (which then holds exactly two entries per line found); when none
// is found, `lines` is left exactly as it was.
bool CheckFour(const CellPos& cell, int32_t code, const BoardGrid& board, LineList& lines);

}  // namespace rules
