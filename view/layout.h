// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The board's geometry in the drawing surface: the board rectangle, the holes'
// radius and gap, and the pixel centre of every hole and selector position.
// Everything scales with the surface and comes out in whole pixels.

#include <cstdint>

#include "rules/board.h"

namespace view {

// The layout values the main window keeps; all 0 before the first layout.
struct BoardLayout {
  int32_t BoardLeft = 0;
  int32_t BoardTop = 0;
  int32_t BoardBottom = 0;
  int32_t BoardRight = 0;
  int32_t BoardWidth = 0;
  int32_t BoardHeight = 0;
  int32_t HoleRadius = 0;
  int32_t HoleGap = 0;
};

// The board rectangle for a surface of inner size w x h pixels.
void LayoutBoard(BoardLayout& layout, float w, float h);
// HoleGap, HoleRadius and every HoleCentre entry, from the board rectangle.
void LayoutHoles(BoardLayout& layout);

// The largest board the hole-centre table holds: columns, and rows including
// the selector row above the board.
constexpr int16_t MaxHoleCols = 7;
constexpr int16_t MaxHoleRows = 7;

// The pixel centre of the hole at (col, row), col 1..Cols, row 1..Rows; row
// Rows + 1 is the selector position above the column. Throws
// std::out_of_range outside those ranges. (0, 0) until LayoutHoles runs.
const rules::CellPos& HoleCentre(int16_t col, int16_t row);

}  // namespace view
