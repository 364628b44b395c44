// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The board model: dimensions, the grid of cell codes, the two sides and the
// neutral block, cell positions and line lists, and the gravity rule.
// Everything here is module-wide state that lives for the whole run.

#include <cstdint>
#include <vector>

namespace rules {

// A cell or a pixel point: as a cell x is the column and y the row (both
// counted from 1, rows from the bottom); as a point x and y are surface pixels.
struct CellPos {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// A grid of cell codes indexed (col, row), col 1..cols, row 1..rows.
// Every access is range-checked: an index off the grid throws
// std::out_of_range, so a read off the board can never go unnoticed.
class BoardGrid {
 public:
  BoardGrid() = default;
  BoardGrid(int16_t cols, int16_t rows);

  int32_t operator()(int16_t col, int16_t row) const { return cells_[IndexOf(col, row)]; }
  int32_t& operator()(int16_t col, int16_t row) { return cells_[IndexOf(col, row)]; }

  int16_t ColCount() const { return cols_; }
  int16_t RowCount() const { return rows_; }

 private:
  std::size_t IndexOf(int16_t col, int16_t row) const {
    // One unsigned comparison per index catches both ends of its range.
    const auto c = static_cast<uint32_t>(col - 1);
    const auto r = static_cast<uint32_t>(row - 1);
    if (c >= static_cast<uint32_t>(cols_) || r >= static_cast<uint32_t>(rows_)) ThrowOffGrid();
    return c * static_cast<std::size_t>(rows_) + r;
  }
  [[noreturn]] static void ThrowOffGrid();
  int16_t cols_ = 0;
  int16_t rows_ = 0;
  std::vector<int32_t> cells_;
};

// The end cells of the lines that a four-in-a-row test found. Entries are
// numbered from 1, as in "line i runs from entry 2i-1 to entry 2i"; the
// accessors take those 1-based numbers and check them, so no caller ever
// does the off-by-one arithmetic itself. A new list is empty.
class LineList {
 public:
  int Size() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  int LineCount() const { return Size() / 2; }

  // Entry `index` (1..Size()); throws std::out_of_range outside.
  const CellPos& Entry(int index) const;
  // The two ends of line `line` (1..LineCount()).
  const CellPos& FirstEnd(int line) const { return Entry(2 * line - 1); }
  const CellPos& SecondEnd(int line) const { return Entry(2 * line); }

  // Resizes to exactly `size` entries, keeping the leading ones.
  void ResizeKeeping(int size);
  // Sets entry `index` (1..Size()).
  void SetEntry(int index, CellPos pos);

 private:
  std::vector<CellPos> entries_;
};

// Cell codes.
constexpr int32_t EmptyCode = 0;
constexpr int32_t NeutralCode = 3;
constexpr int32_t NeutralColour = 0x80FF;  // orange, 0x00BBGGRR

// Module-wide state, set up once by InitBoardModel.
inline int16_t Rows = 0;
inline int16_t Cols = 0;
inline BoardGrid Board;
inline int32_t HumanCode = 0;
inline int32_t HumanColour = 0;
inline int32_t ComputerCode = 0;
inline int32_t ComputerColour = 0;

// True while a game is in progress and the human may move.
inline bool GameActive = false;

// Sets the dimensions, allocates an empty Board and assigns the sides.
void InitBoardModel();
// Empties every cell of Board; touches nothing else.
void ClearBoard();
// The lowest empty row of column col of Board, or -1 when the column is full.
// Inline: the computer's choice asks it hundreds of times per move.
inline int16_t LowestFreeRow(int16_t col) {
  for (int16_t row = 1; row <= Rows; ++row) {
    if (Board(col, row) == EmptyCode) return row;
  }
  return -1;
}
// True when the top cell of column col of Board is occupied.
bool ColumnFull(int16_t col);
CellPos MakeCellPos(int16_t col, int16_t row);

}  // namespace rules
