// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/check_four.h"

#include <array>
#include <iterator>

namespace rules {
namespace {

struct Offset {
  int16_t dx;
  int16_t dy;
};

// One way the tested cell can sit in a line of four: the three other cells,
// compared in order, and the two end cells recorded when they match.
// Before reading, the pattern checks that the most extreme offsets in each
// direction stay on the board.
struct FourPattern {
  Offset cells[3];
  Offset firstEnd;
  Offset secondEnd;
};

constexpr FourPattern kPatterns[13] = {
    // horizontal
    {{{1, 0}, {2, 0}, {3, 0}}, {0, 0}, {3, 0}},
    {{{-1, 0}, {-2, 0}, {-3, 0}}, {0, 0}, {-3, 0}},
    {{{-1, 0}, {1, 0}, {2, 0}}, {-1, 0}, {2, 0}},
    {{{1, 0}, {-1, 0}, {-2, 0}}, {1, 0}, {-2, 0}},
    // vertical, the tested cell on top
    {{{0, -1}, {0, -2}, {0, -3}}, {0, 0}, {0, -3}},
    // rising diagonal
    {{{1, 1}, {2, 2}, {3, 3}}, {0, 0}, {3, 3}},
    {{{-1, -1}, {-2, -2}, {-3, -3}}, {0, 0}, {-3, -3}},
    {{{-1, -1}, {1, 1}, {2, 2}}, {-1, -1}, {2, 2}},
    {{{1, 1}, {-1, -1}, {-2, -2}}, {1, 1}, {-2, -2}},
    // falling diagonal
    {{{1, -1}, {2, -2}, {3, -3}}, {0, 0}, {3, -3}},
    {{{-1, 1}, {-2, 2}, {-3, 3}}, {0, 0}, {-3, 3}},
    {{{-1, 1}, {1, -1}, {2, -2}}, {-1, 1}, {2, -2}},
    {{{1, -1}, {-1, 1}, {-2, 2}}, {1, -1}, {-2, 2}},
};

// How far a pattern reaches from the tested cell in each direction.
struct Reach {
  int16_t left = 0, right = 0, down = 0, up = 0;
};

constexpr Reach ReachOf(const FourPattern& p) {
  Reach r;
  for (const Offset& o : p.cells) {
    if (-o.dx > r.left) r.left = static_cast<int16_t>(-o.dx);
    if (o.dx > r.right) r.right = o.dx;
    if (-o.dy > r.down) r.down = static_cast<int16_t>(-o.dy);
    if (o.dy > r.up) r.up = o.dy;
  }
  return r;
}

constexpr auto kReach = [] {
  std::array<Reach, std::size(kPatterns)> reach{};
  for (std::size_t i = 0; i < reach.size(); ++i) reach[i] = ReachOf(kPatterns[i]);
  return reach;
}();

// The range conditions: every compared cell lies on the board. Only the
// directions the pattern moves in are tested; the tested cell is on the board.
inline bool InRange(const Reach& r, int16_t x, int16_t y) {
  return (r.left == 0 || x - r.left >= 1) && (r.right == 0 || x + r.right <= Cols) &&
         (r.down == 0 || y - r.down >= 1) && (r.up == 0 || y + r.up <= Rows);
}

}  // namespace

bool CheckFour(const CellPos& cell, int32_t code, const BoardGrid& board, LineList& lines) {
  const auto x = static_cast<int16_t>(cell.x);
  const auto y = static_cast<int16_t>(cell.y);
  bool found = false;
  int k = 0;
  for (std::size_t i = 0; i < std::size(kPatterns); ++i) {
    if (!InRange(kReach[i], x, y)) continue;
    const FourPattern& p = kPatterns[i];
    if (board(static_cast<int16_t>(x + p.cells[0].dx), static_cast<int16_t>(y + p.cells[0].dy)) !=
            code ||
        board(static_cast<int16_t>(x + p.cells[1].dx), static_cast<int16_t>(y + p.cells[1].dy)) !=
            code ||
        board(static_cast<int16_t>(x + p.cells[2].dx), static_cast<int16_t>(y + p.cells[2].dy)) !=
            code)
      continue;
    ++k;
    lines.ResizeKeeping(2 * k);
    lines.SetEntry(2 * k - 1, CellPos{x + p.firstEnd.dx, y + p.firstEnd.dy});
    lines.SetEntry(2 * k, CellPos{x + p.secondEnd.dx, y + p.secondEnd.dy});
    found = true;
  }
  return found;
}

}  // namespace rules
