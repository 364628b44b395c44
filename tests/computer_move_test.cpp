// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/computer_move.h"

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "scripted_random.h"
#include "turn_recorder.h"

using namespace rules;
using Calls = std::vector<std::string>;

namespace {
// Plays whole computer turns on prepared boards and compares everything the window is told, in
// order. RunTurn sets up the picture and GameActive, then gives ComputerMove a recording window
// and a fixed series of random numbers. The Turn it returns holds the recorded calls and whether
// the game was still active when the message came, which cannot be seen afterwards. Board and
// GameActive are globals, so the tests read their final state directly.
struct Turn {
  Calls calls;
  bool activeAtMessage;
};

// The random numbers can be left out when a winning move or a full board settles the turn without
// a draw.
Turn RunTurn(const std::vector<std::string>& picture, std::vector<double> randoms = {}) {
  SetBoard(picture);
  GameActive = true;
  TurnRecorder window;
  ScriptedRandom random(std::move(randoms));
  opponent::ComputerMove(window, random.Source());
  return {window.calls, window.gameActiveAtMessage};
}
}  // namespace

TEST(ComputerMove, PlayGoesOn) {
  auto turn = RunTurn({".......", ".......", ".......", ".......", ".......", "...H..."}, {0.3});
  // 0.3 lies between 3/12 and 5/12, which gives column 3; 65535 is ComputerColour, 0xFFFF.
  EXPECT_EQ(turn.calls, (Calls{"fill 3,1 65535", "refresh", "report 3,1"}));
  EXPECT_EQ(Board(3, 1), ComputerCode);
  EXPECT_TRUE(GameActive);
}

TEST(ComputerMove, ComputerWinDrawsLinesErasesSelectorThenTellsTheLoss) {
  auto turn = RunTurn({".......", ".......", ".......", "C......", "C.....H", "CHH.HHH"});
  EXPECT_EQ(turn.calls,
            (Calls{"fill 1,4 65535", "lines 1,4 1,1", "erase selector", "refresh",
                   "report 1,4 lost lines 1,4 1,1", "message [Kolom-Zet] U hebt verloren."}));
  EXPECT_FALSE(turn.activeAtMessage);
  EXPECT_FALSE(GameActive);
  EXPECT_EQ(Board(1, 4), ComputerCode);
}

TEST(ComputerMove, TwoLinesAtOnceAreBothDrawn) {
  auto turn = RunTurn({".......", ".......", "......C", ".....CH", "....CHH", "CCC.HHH"});
  // Stops the test when calls are missing, because the indexing below would then read past the end
  // of the vector.
  ASSERT_GE(turn.calls.size(), 2u);
  EXPECT_EQ(turn.calls[0], "fill 4,1 65535");
  EXPECT_EQ(turn.calls[1], "lines 4,1 1,1 4,1 7,4");  // the row, then the diagonal
  EXPECT_FALSE(GameActive);
}

TEST(ComputerMove, WinThatFillsTheBoardIsALossOnly) {
  // The last free cell (7, 6) completes the computer's row 6.
  auto turn = RunTurn({"NNNCCC.", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"});
  // The same piece leaves no free cell, yet no draw is reported: the win takes precedence.
  EXPECT_EQ(turn.calls,
            (Calls{"fill 7,6 65535", "lines 7,6 4,6", "erase selector", "refresh",
                   "report 7,6 lost lines 7,6 4,6", "message [Kolom-Zet] U hebt verloren."}));
  EXPECT_FALSE(GameActive);
}

TEST(ComputerMove, BoardFullAfterThePieceIsADraw) {
  auto turn = RunTurn({"NNNNNN.", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"}, {0.99});
  EXPECT_EQ(turn.calls, (Calls{"fill 7,6 65535", "refresh", "report 7,6 draw",
                               "message [Kolom-zet] Gelijkspel, u hebt moedig gestreden. (i)"}));
  EXPECT_TRUE(turn.activeAtMessage);  // the game ends once the box is closed
  EXPECT_FALSE(GameActive);
}

TEST(ComputerMove, BoardAlreadyFullIsADrawWithoutPainting) {
  auto turn = RunTurn({"NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN", "NNNNNNN"});
  // No piece was placed, so the report has "-" where the cell would be.
  EXPECT_EQ(turn.calls, (Calls{"report - draw",
                               "message [Kolom-zet] Gelijkspel, u hebt moedig gestreden. (i)"}));
  EXPECT_FALSE(GameActive);
}
