// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/check_open_three.h"

#include <gtest/gtest.h>

#include <utility>

#include "board_fixture.h"

using namespace rules;

namespace {
// Two human pieces next to the tested cell on every side, with everything
// playable: a pattern can match wherever its bounds let it.
bool AnyThreeAt(int16_t c, int16_t r) {
  return CheckOpenThree(c, r, HumanCode, Board);
}
}  // namespace

// Each pattern in isolation: its two cells human, its end cell the lowest
// free cell of its column, every other cell the computer's. Only that
// pattern can then match, and it must match exactly where its bounds let it.
TEST(CheckOpenThree, EachPatternAppliesOnlyWithinItsColumnsAndRows) {
  struct Pattern {
    int16_t endDx, endDy, firstDx, firstDy, secondDx, secondDy;
    int16_t minCol, maxCol, minRow, maxRow;
  } patterns[] = {
      {-1, 0, 1, 0, 2, 0, 2, 5, 1, 6},     // horizontal, left end
      {1, 0, -1, 0, -2, 0, 3, 6, 1, 6},    // horizontal, right end
      {-1, -1, 1, 1, 2, 2, 2, 5, 2, 4},    // rising, lower end
      {1, 1, -1, -1, -2, -2, 3, 6, 3, 5},  // rising, upper end
      {1, -1, -1, 1, -2, 2, 3, 6, 2, 4},   // falling, lower end
      {-1, 1, 1, -1, 2, -2, 2, 5, 3, 5},   // falling, upper end
  };
  auto onBoard = [](int c, int r) { return c >= 1 && c <= Cols && r >= 1 && r <= Rows; };
  int patternNo = 0;
  for (const Pattern& p : patterns) {
    ++patternNo;
    for (int16_t c = 1; c <= 7; ++c) {
      for (int16_t r = 1; r <= 6; ++r) {
        SetBoard(std::vector<std::string>(6, "CCCCCCC"));
        const int ec = c + p.endDx, er = r + p.endDy;
        if (onBoard(ec, er))
          for (int16_t k = static_cast<int16_t>(er); k <= Rows; ++k)
            Board(static_cast<int16_t>(ec), k) = EmptyCode;
        for (auto [dx, dy] : {std::pair{p.firstDx, p.firstDy}, std::pair{p.secondDx, p.secondDy}})
          if (onBoard(c + dx, r + dy))
            Board(static_cast<int16_t>(c + dx), static_cast<int16_t>(r + dy)) = HumanCode;
        const bool expected = c >= p.minCol && c <= p.maxCol && r >= p.minRow && r <= p.maxRow;
        EXPECT_EQ(AnyThreeAt(c, r), expected)
            << "pattern " << patternNo << " at (" << c << ", " << r << ")";
      }
    }
  }
}

TEST(CheckOpenThree, EdgeColumnsNeverMatch) {
  // Human pieces everywhere but the top row: every pattern's cells hold the
  // code and every end in the top row is playable; only the bounds decide.
  SetBoard({
      ".......",
      "HHHHHHH",
      "HHHHHHH",
      "HHHHHHH",
      "HHHHHHH",
      "HHHHHHH",
  });
  for (int16_t r = 1; r <= Rows; ++r) {
    EXPECT_FALSE(AnyThreeAt(1, r)) << r;
    EXPECT_FALSE(AnyThreeAt(Cols, r)) << r;
  }
}

TEST(CheckOpenThree, HorizontalOpenEnds) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      "..HH...",
  });
  EXPECT_TRUE(AnyThreeAt(2, 1));  // pattern 1, end (1, 1)
  EXPECT_TRUE(AnyThreeAt(5, 1));  // pattern 2, end (6, 1)
  Board(2, 1) = ComputerCode;
  EXPECT_TRUE(AnyThreeAt(5, 1));  // whatever stands at (2, 1)
  Board(6, 1) = ComputerCode;
  EXPECT_FALSE(AnyThreeAt(5, 1));  // end filled
  EXPECT_FALSE(CheckOpenThree(5, 1, ComputerCode, Board));
}

TEST(CheckOpenThree, HangingEndIsNotPlayable) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      "..HH...",
      "..CC...",
  });
  EXPECT_FALSE(AnyThreeAt(2, 2));  // end (1, 2) hangs over the empty (1, 1)
  Board(1, 1) = ComputerCode;
  EXPECT_TRUE(AnyThreeAt(2, 2));
}

TEST(CheckOpenThree, TheTestedCellIsNotRead) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      "..HH...",
  });
  for (int32_t atCell : {EmptyCode, 1, 2, NeutralCode}) {
    Board(5, 1) = atCell;
    EXPECT_TRUE(AnyThreeAt(5, 1)) << atCell;
  }
}

TEST(CheckOpenThree, ScratchBoardCellsLiveBoardPlayability) {
  // The two cells come from the board passed in; the end's playability from
  // the live Board.
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
  });
  BoardGrid scratch = Board;
  scratch(3, 1) = scratch(4, 1) = HumanCode;
  scratch(1, 1) = ComputerCode;  // the scratch copy says the end is taken
  EXPECT_TRUE(CheckOpenThree(2, 1, HumanCode, scratch));
  EXPECT_FALSE(CheckOpenThree(2, 1, HumanCode, Board));
}
