// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/choose_column.h"

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "scripted_random.h"

using namespace rules;
using opponent::ChooseColumn;
using opponent::Move;

namespace {
std::optional<Move> ChooseWithoutDrawing(const std::vector<std::string>& picture) {
  SetBoard(picture);
  ScriptedRandom none;
  auto move = ChooseColumn(none.Source());
  EXPECT_EQ(none.Drawn(), 0);
  return move;
}
}  // namespace

// Stages 1 to 4, each with a tie to show that the lowest column wins and with
// a lower stage's answer available to show precedence.
TEST(ChooseColumn, DeterministicStages) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    Move expected;
  } cases[] = {
      {"win beats block",
       {".......", ".......", ".......", ".......", ".......", "HHH.CCC"},
       {4, 1}},
      {"win: lowest of two columns",
       {".......", ".......", ".......", "C.....C", "C.....C", "CHH.HHC"},
       {1, 4}},
      {"block a vertical three",
       {".......", ".......", "...H...", "...H...", "...H...", "..HCC.."},
       {4, 5}},
      {"block: lowest of two columns",
       {".......", ".......", ".....H.", ".....H.", ".......", "HHH.CH."},
       {4, 1}},
      {"spoil: column 2 gives the human three with (1,1) open",
       {".......", ".......", ".......", ".......", "...C...", "..HH..."},
       {2, 1}},
      {"spoil beats a threat in a lower column",
       {".......", ".......", ".......", ".......", ".......", "CC..HH."},
       {4, 1}},
      {"threat when nothing to spoil",
       {".......", ".......", ".......", ".......", ".....H.", "...CCH."},
       {3, 1}},
  };
  for (const Case& c : cases) {
    auto move = ChooseWithoutDrawing(c.picture);
    ASSERT_TRUE(move.has_value()) << c.name;
    EXPECT_EQ(*move, c.expected) << c.name << ": got (" << move->col << ", " << move->row << ")";
  }
}

TEST(ChooseColumn, OnlyTheLowestFreeCellIsConsidered) {
  // The human would complete four at (4, 2), which hangs over the free (4, 1):
  // stages 1 to 4 do not see it, but stage 5 keeps the computer out of
  // column 4, since its piece at (4, 1) would let the human in above it.
  SetBoard({".......", ".......", ".......", ".......", "HHH....", "CCH.C.."});
  ScriptedRandom random({0.5, 0.0});  // column 4 (refused), then column 1
  EXPECT_EQ(ChooseColumn(random.Source()), (Move{1, 3}));
  EXPECT_EQ(random.Drawn(), 2);
}

TEST(ChooseColumn, FullBoardIsNoMoveWithoutDrawing) {
  auto move =
      ChooseWithoutDrawing({"HCHCHCH", "HCHCHCH", "CHCHCHC", "CHCHCHC", "HCHCHCH", "HCHCHCH"});
  EXPECT_FALSE(move.has_value());
}

TEST(ChooseColumn, RandomColumnWeightsAtTheBoundaries) {
  InitBoardModel();
  struct Case {
    double r;
    int16_t col;
  } cases[] = {
      {0.0, 1},       {1.0 / 12 - 1e-12, 1}, {1.0 / 12, 2}, {3.0 / 12 - 1e-12, 2},
      {3.0 / 12, 3},  {5.0 / 12 - 1e-12, 3}, {5.0 / 12, 4}, {7.0 / 12 - 1e-12, 4},
      {7.0 / 12, 5},  {9.0 / 12 - 1e-12, 5}, {9.0 / 12, 6}, {11.0 / 12 - 1e-12, 6},
      {11.0 / 12, 7}, {0.999999999999, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(opponent::RandomColumn(c.r), c.col) << c.r;
}

TEST(ChooseColumn, FirstReplyDrawsOnceFromAllColumns) {
  for (auto [r, col] : {std::pair{0.0, 1}, {0.3, 3}, {0.95, 7}}) {
    SetBoard({".......", ".......", ".......", ".......", ".......", "...H..."});
    ScriptedRandom random({r});
    EXPECT_EQ(ChooseColumn(random.Source()), (Move{static_cast<int16_t>(col), 1})) << r;
    EXPECT_EQ(random.Drawn(), 1);
  }
}

TEST(ChooseColumn, FullAndDisallowedColumnsAreRedrawn) {
  // Column 1 full; a computer piece at (3, 1) or (7, 1) would let the human
  // complete row 2 above it; columns 2, 4, 5 and 6 are safe.
  SetBoard({
      "C......",
      "H......",
      "C......",
      "H......",
      "C..HHH.",
      "H..CHC.",
  });
  ScriptedRandom random({0.0, 0.3, 0.95, 0.5});  // columns 1, 3, 7, then 4
  EXPECT_EQ(ChooseColumn(random.Source()), (Move{4, 3}));
  EXPECT_EQ(random.Drawn(), 4);
}

// The cell above the computer's landing cell is tested up to the top row, and
// a column whose only free cell is the top one has nothing above it.
TEST(ChooseColumn, TheCellAboveTheLandingCellDecidesUpToTheTopRow) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    std::vector<double> randoms;
    Move expected;
  } cases[] = {
      // Column 4: a piece at (4, 2) lets the human make (4,3)-(5,3)-(6,3)
      // with (3, 3) playable. Column 3 is safe. If column 3 were refused too,
      // the every-column-refused rule would take column 4 at the first draw.
      {"an open three above refuses the column",
       {"NN..NNN", "NN..NNN", "NN..NNN", "NN..HHN", "NNN.NNN", "NNNNNNN"},
       {0.5, 0.3},
       {3, 3}},
      // Only the top cell of column 3 free: it stays allowed while column 4
      // is refused.
      {"a column with only its top cell free stays allowed",
       {"NN..NNN", "NNN.NNN", "NNN.NNN", "NNN.HHH", "NNN.NNN", "NNNCNNN"},
       {0.5, 0.3},
       {3, 6}},
      // Column 3 lands in row 5, one below the top: the human would complete
      // the top row at (3, 6), so column 3 is refused and column 1, with only
      // its top cell free, is taken.
      {"a four in the top row refuses the column below it",
       {".N.HHHN", "NN.NNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"},
       {0.3, 0.0},
       {1, 6}},
  };
  for (const Case& c : cases) {
    SetBoard(c.picture);
    ScriptedRandom random(c.randoms);
    auto move = ChooseColumn(random.Source());
    ASSERT_TRUE(move.has_value()) << c.name;
    EXPECT_EQ(*move, c.expected) << c.name << ": got (" << move->col << ", " << move->row << ")";
    EXPECT_EQ(random.Drawn(), 2) << c.name;
  }
}

TEST(ChooseColumn, WhenEveryOpenColumnIsRefusedAnyOpenColumnIsTaken) {
  // Only column 3 is open, and a piece there lets the human complete row 3.
  SetBoard({
      "NN.NNNN",
      "NN.NNNN",
      "NN.NNNN",
      "NN.HHHN",
      "NN.NNNN",
      "NNCNNNN",
  });
  ScriptedRandom random({0.0, 0.95, 0.3});  // columns 1 and 7 are full
  EXPECT_EQ(ChooseColumn(random.Source()), (Move{3, 2}));
  EXPECT_EQ(random.Drawn(), 3);
}
