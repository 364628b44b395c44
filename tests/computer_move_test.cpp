// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The computer's turn as it is decided: the cell, the stored piece and the
// outcome, with nothing painted (the game's painting of it: game_test.cpp).
#include "opponent/computer_move.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "scripted_random.h"

using namespace rules;
using opponent::Outcome;

namespace {

// One position before the computer's turn and the full result expected from it. An empty randoms
// list means the move must be decided without a draw.
struct Case {
  const char* name;
  std::vector<std::string> picture;  // row 6 first
  std::vector<double> randoms;
  std::optional<CellPos> computer;
  Outcome outcome;
  // Two entries per completed line, the end at the new piece first; empty when the computer does
  // not win.
  std::vector<CellPos> lines;  // the list's entries, in order
};

TEST(ComputerMove, ChoosesStoresAndSettlesTheOutcome) {
  // Where a value is drawn, the column is floor(r * 6 + 0.5) + 1: 0.3 gives floor(2.3) + 1 = 3,
  // and 0.99 gives floor(6.44) + 1 = 7, the one column still open in the draw case.
  const Case cases[] = {
      {"play goes on",
       {".......", ".......", ".......", ".......", ".......", "...H..."},
       {0.3},
       CellPos{3, 1},
       Outcome::None,
       {}},
      {"the computer completes four",
       {".......", ".......", ".......", "C......", "C.....H", "CHH.HHH"},
       {},
       CellPos{1, 4},
       Outcome::ComputerWon,
       {{1, 4}, {1, 1}}},
      {"two lines at once: the row, then the diagonal",
       {".......", ".......", "......C", ".....CH", "....CHH", "CCC.HHH"},
       {},
       CellPos{4, 1},
       Outcome::ComputerWon,
       {{4, 1}, {1, 1}, {4, 1}, {7, 4}}},
      {"a win that fills the board is a loss only",
       {"NNNCCC.", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"},
       {},
       CellPos{7, 6},
       Outcome::ComputerWon,
       {{7, 6}, {4, 6}}},
      {"the board full after the piece is a draw",
       {"NNNNNN.", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"},
       {0.99},
       CellPos{7, 6},
       Outcome::Draw,
       {}},
      {"a board full before the turn is a draw without a move",
       {"NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"},
       {},
       std::nullopt,
       Outcome::Draw,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(c.picture);
    // Copied after the board is set and before the turn, so the cell check below can tell what the
    // turn wrote.
    const BoardGrid before = Board;
    GameActive = true;
    ScriptedRandom random(c.randoms);
    const opponent::TurnReport turn = opponent::ComputerMove(random.Source());

    // Drawing too many values fails as well as too few.
    EXPECT_EQ(random.Drawn(), static_cast<int>(c.randoms.size()));
    // Must be fatal: with a mismatch, the block below would dereference an empty optional.
    ASSERT_EQ(turn.computer.has_value(), c.computer.has_value());
    if (c.computer) {
      EXPECT_EQ(turn.computer->x, c.computer->x);
      EXPECT_EQ(turn.computer->y, c.computer->y);
    }
    EXPECT_EQ(turn.outcome, c.outcome);
    // Also fatal, because the loop indexes c.lines by the turn's own size. Entries count from 1,
    // the vector from 0.
    ASSERT_EQ(turn.lines.Size(), static_cast<int>(c.lines.size()));
    for (int i = 1; i <= turn.lines.Size(); ++i) {
      EXPECT_EQ(turn.lines.Entry(i).x, c.lines[static_cast<std::size_t>(i - 1)].x) << i;
      EXPECT_EQ(turn.lines.Entry(i).y, c.lines[static_cast<std::size_t>(i - 1)].y) << i;
    }
    // One cell is written, the computer's, and the game is left to the game.
    for (int16_t col = 1; col <= Cols; ++col) {
      for (int16_t row = 1; row <= Rows; ++row) {
        // Without a move this is false for every cell, so the whole board must equal the copy.
        const bool piece = c.computer && c.computer->x == col && c.computer->y == row;
        EXPECT_EQ(Board(col, row), piece ? ComputerCode : before(col, row))
            << "(" << col << ", " << row << ")";
      }
    }
    // Holds after a win or a draw too: the outcome is only reported here.
    EXPECT_TRUE(GameActive);
  }
}

}  // namespace
