// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the rules and the computer's choice: the input bytes are drops on
// the board model, and at every position reached CheckFour, CheckOpenThree and
// ChooseColumn are compared with plain references written here from the
// rules, by scanning the whole board. Any disagreement aborts with a message.
//
// Input: byte 0 picks the board's dimensions (mostly the game's 7 x 6), every
// further byte is one action:
//   0xFF        a new game (the board is emptied);
//   otherwise   bits 0-4 pick the column ((b & 0x1F) % Cols + 1); bits 5-7
//               pick the piece: 0-3 the side to move (human first, then
//               alternating), 4 human, 5 computer, 6-7 a neutral block.
// Drops into a full column are skipped.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "opponent/choose_column.h"
#include "rules/board.h"
#include "rules/check_four.h"
#include "rules/check_open_three.h"

namespace {

using rules::BoardGrid;
using rules::CellPos;
using rules::LineList;

std::string BoardText(const BoardGrid& board) {
  std::string text;
  for (int r = rules::Rows; r >= 1; --r) {
    text += "  ";
    for (int c = 1; c <= rules::Cols; ++c) {
      const int32_t code = board(static_cast<int16_t>(c), static_cast<int16_t>(r));
      text += code >= 0 && code <= 3 ? ".HCN"[code] : '?';
    }
    text += '\n';
  }
  return text;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "board_fuzz: %s\nlive board (%d cols x %d rows, top row first):\n%s",
               what.c_str(), rules::Cols, rules::Rows, BoardText(rules::Board).c_str());
  std::abort();
}

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
// "literal" + std::string.
std::string CellText(int c, int r) {
  std::string text = "(";
  text += std::to_string(c);
  text += ", ";
  text += std::to_string(r);
  text += ')';
  return text;
}

// A small deterministic generator (splitmix64): the same input always sees
// the same values.
struct SplitMix {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
};

// The computer's random values: mostly uniform, one in four taken from the
// column boundaries of the weighted draw (k/12 and the double just below it,
// 0, and the largest double below 1), where a rounding slip would show.
struct DrawScript {
  SplitMix gen;
  int drawn = 0;
  double Next() {
    if (++drawn > 1000000) Fail("the random draw loop does not end");
    const uint64_t v = gen.Next();
    if ((v & 3) != 0) return static_cast<double>(v >> 11) * 0x1.0p-53;
    const int k = static_cast<int>((v >> 2) % 13);  // 0..12
    const double edge = k / 12.0;
    if (k == 12 || ((v >> 8) & 1) != 0) return std::nextafter(edge, 0.0);
    return edge;
  }
};

bool OnBoard(int c, int r) {
  return c >= 1 && c <= rules::Cols && r >= 1 && r <= rules::Rows;
}

int32_t At(const BoardGrid& board, int c, int r) {
  return board(static_cast<int16_t>(c), static_cast<int16_t>(r));
}

// The lowest empty row of a column of the live board, -1 when it is full.
int RefLowestFree(int c) {
  for (int r = 1; r <= rules::Rows; ++r) {
    if (At(rules::Board, c, r) == rules::EmptyCode) return r;
  }
  return -1;
}

// The end cells of the lines found, two per line; 13 lines at most.
struct LineEnds {
  std::array<CellPos, 26> cells;
  int size = 0;
  bool Empty() const { return size == 0; }
  void Add(CellPos p) { cells[static_cast<std::size_t>(size++)] = p; }
};

// Every four in a row that a piece of `code` at `cell` would complete, as
// pairs of end cells: the end nearer the cell first, the far end second. The
// cell itself is never looked at. Lines are listed by direction (horizontal,
// vertical, rising, falling) and within a direction by where the cell sits
// in the four: at the start, at the end, second from the start, second from
// the end. A vertical line counts only with the cell on top.
LineEnds RefFourLines(CellPos cell, int32_t code, const BoardGrid& board) {
  struct Direction {
    int dx, dy;
  };
  constexpr Direction directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  constexpr int places[] = {0, 3, 1, 2};
  LineEnds ends;
  for (const Direction& d : directions) {
    for (int place : places) {
      if (d.dx == 0 && place != 3) continue;
      const int sx = cell.x - place * d.dx;
      const int sy = cell.y - place * d.dy;
      bool four = OnBoard(sx, sy) && OnBoard(sx + 3 * d.dx, sy + 3 * d.dy);
      for (int i = 0; four && i < 4; ++i) {
        if (i == place) continue;
        four = At(board, sx + i * d.dx, sy + i * d.dy) == code;
      }
      if (!four) continue;
      const CellPos start{sx, sy};
      const CellPos finish{sx + 3 * d.dx, sy + 3 * d.dy};
      ends.Add(place <= 1 ? start : finish);
      ends.Add(place <= 1 ? finish : start);
    }
  }
  return ends;
}

// Would a piece of `code` at (c, r) be one end of three in a line with two
// pieces of `code` in `board`, while the cell just past (c, r) on the other
// side is the lowest free cell of its column in the live board? Horizontal
// and both diagonals, (c, r) at either end; never vertical, never in the
// middle, and (c, r) itself is not looked at.
bool RefOpenThree(int c, int r, int32_t code, const BoardGrid& board) {
  struct Direction {
    int dx, dy;
  };
  constexpr Direction directions[] = {{1, 0}, {1, 1}, {1, -1}};
  for (const Direction& d : directions) {
    for (int s : {1, -1}) {
      const int ex = c - s * d.dx, ey = r - s * d.dy;
      const int ax = c + s * d.dx, ay = r + s * d.dy;
      const int bx = c + 2 * s * d.dx, by = r + 2 * s * d.dy;
      if (!OnBoard(ex, ey) || !OnBoard(ax, ay) || !OnBoard(bx, by)) continue;
      if (RefLowestFree(ex) != ey) continue;
      if (At(board, ax, ay) == code && At(board, bx, by) == code) return true;
    }
  }
  return false;
}

// The computer's choice, stage by stage, with the same random values.
std::optional<opponent::Move> RefChoose(DrawScript& random) {
  const int32_t human = rules::HumanCode, computer = rules::ComputerCode;
  const BoardGrid& board = rules::Board;
  const auto four = [&](int c, int r, int32_t code) {
    return !RefFourLines(CellPos{c, r}, code, board).Empty();
  };
  const auto three = [&](int c, int r, int32_t code) { return RefOpenThree(c, r, code, board); };
  for (int stage = 1; stage <= 4; ++stage) {
    for (int c = 1; c <= rules::Cols; ++c) {
      const int r = RefLowestFree(c);
      if (r == -1) continue;
      const bool pass = stage == 1   ? four(c, r, computer)
                        : stage == 2 ? four(c, r, human)
                        : stage == 3 ? three(c, r, human)
                                     : three(c, r, computer);
      if (pass) return opponent::Move{static_cast<int16_t>(c), static_cast<int16_t>(r)};
    }
  }
  std::vector<bool> allowed(static_cast<std::size_t>(rules::Cols) + 1, true);
  std::vector<bool> full(static_cast<std::size_t>(rules::Cols) + 1, false);
  bool anyAllowed = false, anyOpen = false;
  for (int c = 1; c <= rules::Cols; ++c) {
    const int k = RefLowestFree(c);
    if (k == -1) {
      full[c] = true;
      allowed[c] = false;
    } else if (k < rules::Rows) {
      if (four(c, k + 1, human) || three(c, k + 1, human)) allowed[c] = false;
    }
    anyAllowed = anyAllowed || allowed[c];
    anyOpen = anyOpen || !full[c];
  }
  if (!anyOpen) return std::nullopt;
  for (;;) {
    const double r = random.Next();
    const int j = static_cast<int>(std::floor(r * static_cast<double>(rules::Cols - 1) + 0.5)) + 1;
    if (j < 1 || j > rules::Cols) Fail("the weighted draw left the columns");
    if (full[j] || (anyAllowed && !allowed[j])) continue;
    return opponent::Move{static_cast<int16_t>(j), static_cast<int16_t>(RefLowestFree(j))};
  }
}

void CheckInvariants() {
  for (int c = 1; c <= rules::Cols; ++c) {
    bool emptyBelow = false;
    for (int r = 1; r <= rules::Rows; ++r) {
      const int32_t code = At(rules::Board, c, r);
      if (code < 0 || code > 3) Fail("cell " + CellText(c, r) + " holds " + std::to_string(code));
      if (code != rules::EmptyCode && emptyBelow) Fail("a piece floats at " + CellText(c, r));
      emptyBelow = emptyBelow || code == rules::EmptyCode;
    }
    if (rules::LowestFreeRow(static_cast<int16_t>(c)) != RefLowestFree(c))
      Fail("LowestFreeRow of column " + std::to_string(c));
    if (rules::ColumnFull(static_cast<int16_t>(c)) != (RefLowestFree(c) == -1))
      Fail("ColumnFull of column " + std::to_string(c));
  }
}

// CheckFour at (c, r) on `board`, whose cell (c, r) may hold anything: the
// answer and the list must be the reference's, whatever the list held.
void CheckFourAt(int c, int r, int32_t code, const BoardGrid& board, SplitMix& gen) {
  LineList lines;
  // Mostly a fresh list, as the callers pass; sometimes one left over.
  const uint64_t pick = gen.Next() % 16;
  const int before = pick < 12 ? 0 : static_cast<int>(pick - 10);
  lines.ResizeKeeping(before);
  for (int i = 1; i <= before; ++i) lines.SetEntry(i, CellPos{-i, 100 + i});
  bool found;
  try {
    found = rules::CheckFour(rules::MakeCellPos(static_cast<int16_t>(c), static_cast<int16_t>(r)),
                             code, board, lines);
  } catch (const std::exception& e) {
    Fail("CheckFour at " + CellText(c, r) + " threw: " + e.what());
  }
  const LineEnds expected = RefFourLines(CellPos{c, r}, code, board);
  // Built only for a failure: this runs a few hundred times per position.
  const auto where = [&] {
    return "CheckFour at " + CellText(c, r) + " for code " + std::to_string(code) +
           " (tested cell holding " + std::to_string(At(board, c, r)) + ")";
  };
  if (found != !expected.Empty()) Fail(where() + ": answered " + (found ? "true" : "false"));
  if (!found) {
    if (lines.Size() != before) Fail(where() + ": a list was changed without a line found");
    for (int i = 1; i <= before; ++i) {
      if (!(lines.Entry(i) == CellPos{-i, 100 + i})) Fail(where() + ": an old entry was changed");
    }
    return;
  }
  if (lines.Size() != expected.size)
    Fail(where() + ": " + std::to_string(lines.Size()) + " entries, expected " +
         std::to_string(expected.size));
  for (int i = 1; i <= lines.Size(); ++i) {
    const CellPos& got = lines.Entry(i);
    const CellPos& want = expected.cells[static_cast<std::size_t>(i - 1)];
    if (!(got == want))
      Fail(where() + ": entry " + std::to_string(i) + " is " + CellText(got.x, got.y) +
           ", expected " + CellText(want.x, want.y));
  }
}

void CheckOpenThreeAt(int c, int r, int32_t code, const BoardGrid& board) {
  bool got;
  try {
    got = rules::CheckOpenThree(static_cast<int16_t>(c), static_cast<int16_t>(r), code, board);
  } catch (const std::exception& e) {
    Fail("CheckOpenThree at " + CellText(c, r) + " threw: " + e.what());
  }
  if (got != RefOpenThree(c, r, code, board))
    Fail("CheckOpenThree at " + CellText(c, r) + " for code " + std::to_string(code) +
         " answered " + (got ? "true" : "false"));
}

// Every cell of the board, for both sides, on the live board as every
// caller passes it. Then, on a rotating share of the cells (to keep the
// fuzzer fast), the same tests on a scratch copy that differs where the test
// must not look: CheckFour with the tested cell holding something else (and
// now and then the neutral code asked for), CheckOpenThree with the tested
// cell's whole column scrambled.
void CheckEveryCell(SplitMix& gen, int step) {
  const int32_t sides[] = {rules::HumanCode, rules::ComputerCode};
  for (int c = 1; c <= rules::Cols; ++c) {
    for (int r = 1; r <= rules::Rows; ++r) {
      for (int32_t code : sides) {
        CheckFourAt(c, r, code, rules::Board, gen);
        CheckOpenThreeAt(c, r, code, rules::Board);
      }
    }
  }
  BoardGrid scratch = rules::Board;
  for (int c = 1; c <= rules::Cols; ++c) {
    for (int r = 1; r <= rules::Rows; ++r) {
      if ((c + 3 * r + step) % 4 != 0) continue;
      const auto cc = static_cast<int16_t>(c), rr = static_cast<int16_t>(r);
      scratch(cc, rr) = static_cast<int32_t>(gen.Next() % 4);
      const uint64_t pick = gen.Next() % 8;
      const int32_t code = pick == 0 ? rules::NeutralCode : sides[pick % 2];
      CheckFourAt(c, r, code, scratch, gen);
      scratch(cc, rr) = At(rules::Board, c, r);
    }
    if ((c + step) % 3 != 0) continue;
    for (int r = 1; r <= rules::Rows; ++r) {
      scratch(static_cast<int16_t>(c), static_cast<int16_t>(r)) =
          static_cast<int32_t>(gen.Next() % 4);
    }
    for (int r = 1; r <= rules::Rows; ++r) {
      for (int32_t code : sides) CheckOpenThreeAt(c, r, code, scratch);
    }
    for (int r = 1; r <= rules::Rows; ++r) {
      scratch(static_cast<int16_t>(c), static_cast<int16_t>(r)) = At(rules::Board, c, r);
    }
  }
}

void CheckChoice(uint64_t seed) {
  const BoardGrid before = rules::Board;
  DrawScript actualRandom{SplitMix{seed}};
  DrawScript refRandom{SplitMix{seed}};
  std::optional<opponent::Move> got;
  try {
    got = opponent::ChooseColumn([&actualRandom] { return actualRandom.Next(); });
  } catch (const std::exception& e) {
    Fail(std::string("ChooseColumn threw: ") + e.what());
  }
  for (int c = 1; c <= rules::Cols; ++c) {
    for (int r = 1; r <= rules::Rows; ++r) {
      if (At(before, c, r) != At(rules::Board, c, r))
        Fail("ChooseColumn changed cell " + CellText(c, r));
    }
  }
  bool full = true;
  for (int c = 1; c <= rules::Cols; ++c) full = full && RefLowestFree(c) == -1;
  if (!got) {
    if (!full) Fail("ChooseColumn gave no move on a board with a free cell");
  } else {
    if (got->col < 1 || got->col > rules::Cols || RefLowestFree(got->col) != got->row)
      Fail("ChooseColumn chose " + CellText(got->col, got->row) +
           ", not the lowest free cell of a column");
  }
  const std::optional<opponent::Move> want = RefChoose(refRandom);
  if (got != want)
    Fail("ChooseColumn chose " + (got ? CellText(got->col, got->row) : "no move") +
         ", the cascade gives " + (want ? CellText(want->col, want->row) : "no move"));
  if (actualRandom.drawn != refRandom.drawn)
    Fail("ChooseColumn drew " + std::to_string(actualRandom.drawn) + " random values, expected " +
         std::to_string(refRandom.drawn));
}

void SetDimensions(uint8_t b) {
  rules::InitBoardModel();
  // One first byte in three tries another board size, 1..9 by 1..9, so that
  // nothing can lean on the literals 7 and 6.
  if (b < 81) {
    rules::Cols = static_cast<int16_t>(1 + b % 9);
    rules::Rows = static_cast<int16_t>(1 + b / 9);
    rules::Board = BoardGrid(rules::Cols, rules::Rows);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SetDimensions(data[0]);
  SplitMix gen{0x5EED0000ULL + size};
  int32_t toMove = rules::HumanCode;
  CheckInvariants();
  CheckEveryCell(gen, 0);
  CheckChoice(gen.Next());
  for (size_t i = 1; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == 0xFF) {
      rules::ClearBoard();
      toMove = rules::HumanCode;
    } else {
      const auto c = static_cast<int16_t>((b & 0x1F) % rules::Cols + 1);
      const int kind = b >> 5;
      const int16_t r = rules::LowestFreeRow(c);
      if (r == -1) continue;
      const int32_t code = kind < 4    ? toMove
                           : kind == 4 ? rules::HumanCode
                           : kind == 5 ? rules::ComputerCode
                                       : rules::NeutralCode;
      rules::Board(c, r) = code;
      if (code != rules::NeutralCode) {
        toMove = code == rules::HumanCode ? rules::ComputerCode : rules::HumanCode;
      }
    }
    CheckInvariants();
    CheckEveryCell(gen, static_cast<int>(i));
    CheckChoice(gen.Next());
  }
  return 0;
}
