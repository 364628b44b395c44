// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/check_open_three.h"

namespace rules {
namespace {

struct Offset {
  int16_t dx;
  int16_t dy;
};

// (col, row) at one end of a three: the playable cell beyond that end, and the
// two cells that must already hold the side's pieces. The bounds are the
// reach of the pattern in each direction.
struct ThreePattern {
  int16_t left, right, down, up;  // how far the pattern reaches from (col, row)
  Offset end;
  Offset first;
  Offset second;
};

constexpr ThreePattern kPatterns[6] = {
    {1, 2, 0, 0, {-1, 0}, {1, 0}, {2, 0}},     // horizontal, left end
    {2, 1, 0, 0, {1, 0}, {-1, 0}, {-2, 0}},    // horizontal, right end
    {1, 2, 1, 2, {-1, -1}, {1, 1}, {2, 2}},    // rising, lower end
    {2, 1, 2, 1, {1, 1}, {-1, -1}, {-2, -2}},  // rising, upper end
    {2, 1, 1, 2, {1, -1}, {-1, 1}, {-2, 2}},   // falling, lower end
    {1, 2, 2, 1, {-1, 1}, {1, -1}, {2, -2}},   // falling, upper end
};

bool InBounds(const ThreePattern& p, int16_t col, int16_t row) {
  if (col - p.left < 1 || col + p.right > Cols) return false;
  if (p.down != 0 && row - p.down < 1) return false;
  if (p.up != 0 && row + p.up > Rows) return false;
  return true;
}

}  // namespace

bool CheckOpenThree(int16_t col, int16_t row, int32_t code, const BoardGrid& board) {
  for (const ThreePattern& p : kPatterns) {
    if (!InBounds(p, col, row)) continue;
    const auto endCol = static_cast<int16_t>(col + p.end.dx);
    const auto endRow = static_cast<int16_t>(row + p.end.dy);
    // The end cell must be playable now: asked of the live board.
    if (LowestFreeRow(endCol) != endRow) continue;
    if (board(static_cast<int16_t>(col + p.first.dx), static_cast<int16_t>(row + p.first.dy)) !=
        code)
      continue;
    if (board(static_cast<int16_t>(col + p.second.dx), static_cast<int16_t>(row + p.second.dy)) !=
        code)
      continue;
    return true;
  }
  return false;
}

}  // namespace rules
