// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/board.h"

#include <stdexcept>

namespace rules {

// A negative size becomes 0, so the product cannot turn into a huge unsigned count. cells_ is
// declared after both sizes and so sees them clamped; with either at 0, every access throws.
BoardGrid::BoardGrid(int16_t cols, int16_t rows)
    : cols_(cols > 0 ? cols : int16_t{0}),
      rows_(rows > 0 ? rows : int16_t{0}),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), EmptyCode) {}

void BoardGrid::ThrowOffGrid() {
  throw std::out_of_range("board cell off the grid");
}

const CellPos& LineList::Entry(int index) const {
  if (index < 1 || index > Size()) throw std::out_of_range("line list entry");
  return entries_[static_cast<std::size_t>(index - 1)];
}

// Growing appends (0, 0) entries for SetEntry to fill; CheckFour resizes to 2k for its k-th line.
void LineList::ResizeKeeping(int size) {
  entries_.resize(static_cast<std::size_t>(size));
}

void LineList::SetEntry(int index, CellPos pos) {
  if (index < 1 || index > Size()) throw std::out_of_range("line list entry");
  entries_[static_cast<std::size_t>(index - 1)] = pos;
}

void InitBoardModel() {
  Rows = 6;
  Cols = 7;
  // Needs Cols and Rows set above; the assignment discards the old cells.
  Board = BoardGrid(Cols, Rows);
  // The hole-centre table belongs to the board view and is fixed in size.
  HumanCode = 1;
  HumanColour = 255;
  ComputerCode = 2;
  ComputerColour = 65535;
}

void ClearBoard() {
  for (int16_t row = 1; row <= Rows; ++row) {
    for (int16_t col = 1; col <= Cols; ++col) Board(col, row) = EmptyCode;
  }
}

bool ColumnFull(int16_t col) {
  // The top cell is enough as long as pieces stack without gaps.
  return Board(col, Rows) != EmptyCode;
}

CellPos MakeCellPos(int16_t col, int16_t row) {
  return CellPos{col, row};
}

}  // namespace rules
