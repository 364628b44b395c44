// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/check_four.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

using namespace rules;
using Cells = std::vector<CellPos>;

namespace {
// Checks CheckFour, which tells whether a piece of a given code at a cell makes four in a row and
// lists both ends of every line found. Entries turns that list into plain cells, so the tests
// compare order as well as content: two cells a line, in the order the patterns are tried. The
// tests go from the bounds of the patterns, through the tested cell and the order of lines, to
// what happens to a list that already has entries.
const std::vector<std::string> kAllHuman(6, "HHHHHHH");

// The entries start at (101, 201), far off the board, so a leftover cannot be mistaken for a line
// end that CheckFour wrote.
LineList Prefilled(int n) {
  LineList list;
  list.ResizeKeeping(n);
  for (int i = 1; i <= n; ++i) list.SetEntry(i, {100 + i, 200 + i});
  return list;
}
}  // namespace

// On a board full of one code every pattern whose range conditions hold
// matches, so the list shows exactly which patterns were tried; a range
// condition that let a read leave the board would throw.
TEST(CheckFour, OnlyPatternsInsideTheBoardAreTried) {
  SetBoard(kAllHuman);
  // The column above (1, 1) is full of the same code too, but (1, 1) to (1, 4) is not expected:
  // vertically only the cells below the tested one count, since a new piece lands on top of its
  // column.
  struct Case {
    CellPos cell;
    Cells ends;
  } cases[] = {
      {{1, 1}, {{1, 1}, {4, 1}, {1, 1}, {4, 4}}},                  // patterns 1, 6
      {{7, 6}, {{7, 6}, {4, 6}, {7, 6}, {7, 3}, {7, 6}, {4, 3}}},  // 2, 5, 7
      {{7, 1}, {{7, 1}, {4, 1}, {7, 1}, {4, 4}}},                  // 2, 11
      {{1, 6}, {{1, 6}, {4, 6}, {1, 6}, {1, 3}, {1, 6}, {4, 3}}},  // 1, 5, 10
      {{2, 1}, {{2, 1}, {5, 1}, {1, 1}, {4, 1}, {2, 1}, {5, 4}}},  // 1, 3, 6
  };
  for (const Case& c : cases) {
    LineList lines;
    EXPECT_TRUE(CheckFour(c.cell, HumanCode, Board, lines)) << c.cell;
    EXPECT_EQ(Entries(lines), c.ends) << c.cell;
  }
  // (4, 3) passes all but patterns 5, 7 and 10 (three rows below it would
  // be needed): ten lines, the sixth from pattern 8 and the last from 13.
  LineList lines;
  EXPECT_TRUE(CheckFour({4, 3}, HumanCode, Board, lines));
  EXPECT_EQ(lines.LineCount(), 10);
  // With 5 and 7 dropped, the patterns that match run 1, 2, 3, 4, 6, 8, which makes pattern 8 the
  // sixth line.
  EXPECT_EQ(lines.FirstEnd(6), (CellPos{3, 2}));
  EXPECT_EQ(lines.SecondEnd(6), (CellPos{6, 5}));
  EXPECT_EQ(lines.FirstEnd(10), (CellPos{5, 2}));
  EXPECT_EQ(lines.SecondEnd(10), (CellPos{2, 5}));
}

TEST(CheckFour, NeverReadsOffTheBoardFromAnyCell) {
  // The bounds have to hold both when all the cells match and when none does.
  for (const auto& picture : {kAllHuman, std::vector<std::string>(6, ".......")}) {
    SetBoard(picture);
    for (int16_t c = 1; c <= Cols; ++c) {
      for (int16_t r = 1; r <= Rows; ++r) {
        LineList lines;
        EXPECT_NO_THROW(CheckFour(MakeCellPos(c, r), HumanCode, Board, lines));
      }
    }
  }
}

// The same question can thus be asked before or after the piece is placed: whatever (4, 1) holds,
// the three pieces to its left decide.
TEST(CheckFour, TheTestedCellIsNeverRead) {
  for (int32_t atCell : {EmptyCode, 1, 2, NeutralCode}) {
    SetBoard({
        ".......",
        ".......",
        ".......",
        ".......",
        ".......",
        "HHH....",
    });
    Board(4, 1) = atCell;
    LineList lines;
    EXPECT_TRUE(CheckFour({4, 1}, HumanCode, Board, lines)) << atCell;
    EXPECT_EQ(Entries(lines), (Cells{{4, 1}, {1, 1}})) << atCell;
  }
}

// A piece at (3, 3) makes five in a row, columns 1 to 5. It is listed as two overlapping fours, 2
// to 5 and then 1 to 4, not as one line of five.
TEST(CheckFour, BothInnerPatternsOfAGapAreListedInOrder) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      "HH.HH..",
      "CCHCCH.",
      "HCCHCCH",
  });
  LineList lines;
  EXPECT_TRUE(CheckFour({3, 3}, HumanCode, Board, lines));
  EXPECT_EQ(Entries(lines), (Cells{{2, 3}, {5, 3}, {4, 3}, {1, 3}}));
}

TEST(CheckFour, HorizontalLineComesBeforeVerticalLine) {
  SetBoard({
      ".......",
      ".......",
      "...H...",
      "...H...",
      "...H...",
      "HHHCC..",
  });
  LineList lines;
  EXPECT_TRUE(CheckFour({4, 5}, HumanCode, Board, lines));
  EXPECT_EQ(Entries(lines), (Cells{{4, 5}, {4, 2}}));
  // Now (4, 5) completes row 5 as well as column 4. The list still holds the vertical line of the
  // first call, but the result is four entries and not six: a new find replaces the old content.
  Board(1, 5) = Board(2, 5) = Board(3, 5) = HumanCode;
  EXPECT_TRUE(CheckFour({4, 5}, HumanCode, Board, lines));
  EXPECT_EQ(Entries(lines), (Cells{{4, 5}, {1, 5}, {4, 5}, {4, 2}}));
}

TEST(CheckFour, DiagonalsInBothDirections) {
  SetBoard({
      ".......",
      ".......",
      "...HC..",
      "..HCHC.",
      ".HCCHHC",
      "HCCHCCC",
  });
  LineList lines;
  // (4, 4) already holds a human piece, while (4, 5) above it is still empty; both work as the
  // tested cell.
  EXPECT_TRUE(CheckFour({4, 4}, HumanCode, Board, lines));  // rising, upper-right end
  EXPECT_EQ(Entries(lines), (Cells{{4, 4}, {1, 1}}));
  EXPECT_TRUE(CheckFour({4, 5}, ComputerCode, Board, lines));  // falling, upper-left end
  EXPECT_EQ(Entries(lines), (Cells{{4, 5}, {7, 2}}));
}

TEST(CheckFour, NoUpwardTestAndOtherCodesDoNotCount) {
  SetBoard({
      ".......",
      ".......",
      "H......",
      "H......",
      "H......",
      "...NNN.",
  });
  LineList lines;
  EXPECT_FALSE(CheckFour({1, 2}, HumanCode, Board, lines));     // three above only
  EXPECT_FALSE(CheckFour({7, 1}, HumanCode, Board, lines));     // neutral blocks
  EXPECT_FALSE(CheckFour({7, 1}, ComputerCode, Board, lines));  // never anyone's line
  EXPECT_FALSE(CheckFour({1, 6}, ComputerCode, Board, lines));  // another side's three
  EXPECT_TRUE(lines.Empty());
}

TEST(CheckFour, ListIsUntouchedWhenNothingIsFoundAndShrinksWhenALineIs) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      ".HHH...",
  });
  LineList lines = Prefilled(6);
  const Cells before = Entries(lines);
  // Column 5 is empty, so (6, 1) joins nothing. The old entries stay after a false result, so a
  // caller who reuses a list must go by the return value and not by what the list holds.
  EXPECT_FALSE(CheckFour({6, 1}, HumanCode, Board, lines));
  EXPECT_EQ(Entries(lines), before);

  EXPECT_TRUE(CheckFour({5, 1}, HumanCode, Board, lines));
  EXPECT_EQ(Entries(lines), (Cells{{5, 1}, {2, 1}}));
}
