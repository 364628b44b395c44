// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every painting of the board: the frame, the holes, the selector disc, the
// pieces and the winning lines. Each operation makes its pens and brushes
// current (the pen first) and releases them before it returns. Only
// DrawSelector refreshes the surface; the others leave that to the caller.

#include <cstdint>

#include "rules/board.h"
#include "view/layout.h"
#include "view/surface.h"

namespace view {

// Clears the surface to green and draws the blue board with a black outline.
void DrawBoardFrame(Surface& surface, const BoardLayout& layout);
// Lays the holes out and draws every hole empty and white.
void DrawHoles(Surface& surface, BoardLayout& layout);
// Moves the red selector disc from SelectorCol to SelCol (nothing to do when
// they are equal; SelectorCol 0 means no disc yet), then refreshes.
void DrawSelector(Surface& surface, const BoardLayout& layout, int16_t SelCol,
                  int16_t& SelectorCol);
// Paints the selector disc above `column` over in the background green.
void EraseSelector(Surface& surface, const BoardLayout& layout, int16_t column);
// Fills the hole of a board cell with `colour`, up to its black outline.
void FillHole(Surface& surface, int16_t column, int16_t row, Colour colour);
// A thick magenta line through the hole centres of each line in `lines`.
void DrawWinLines(Surface& surface, const rules::LineList& lines);
// Fills every occupied hole in the colour of what Board holds there.
void RepaintPieces(Surface& surface);

}  // namespace view
