// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Dutch texts a screen reader speaks for the board, from plain game state.
#include "speech/board_speech.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>

using namespace rules;
using speech::BoardDescription;
using speech::BoardNews;
using speech::Outcome;

namespace {

// Resets the live board before each test, so pieces stacked by one test cannot change the spoken
// counts in the next. Tests then either fill columns through Stack and have the text built from
// Board, or hand over end points through Lines.
class BoardSpeechTest : public testing::Test {
 protected:
  void SetUp() override { InitBoardModel(); }
  // Fills column col from the bottom with the given codes.
  static void Stack(int16_t col, std::initializer_list<int32_t> codes) {
    // Row 1 is the bottom, so {HumanCode, ComputerCode} puts the human piece in row 1 and the
    // computer piece in row 2. Nothing checks the length: a list may hold at most Rows codes.
    int16_t row = 1;
    for (int32_t code : codes) Board(col, row++) = code;
  }
  static LineList Lines(std::initializer_list<std::pair<CellPos, CellPos>> ends) {
    LineList list;
    // Each line takes two consecutive entries, its ends, and entries count from 1. Two lines give
    // size 4: entries 1 and 2 for the first, 3 and 4 for the second.
    list.ResizeKeeping(static_cast<int>(ends.size()) * 2);
    int i = 1;
    for (auto [a, b] : ends) {
      list.SetEntry(i++, a);
      list.SetEntry(i++, b);
    }
    return list;
  }
};

TEST_F(BoardSpeechTest, NumbersAreWordsUpToTwelveThenDigits) {
  const std::pair<int, std::string> cases[] = {
      {0, "nul"}, {1, "één"}, {2, "twee"}, {6, "zes"}, {7, "zeven"}, {12, "twaalf"}, {13, "13"}};
  for (const auto& [n, word] : cases) EXPECT_EQ(speech::NumberWord(n), word) << n;
}

// The order of the kinds is fixed, whatever the stacking: {N, N, R} still names red before the
// blocks. A kind with no pieces is left out, and a column without free cells ends in "vol" instead
// of a count of zero.
TEST_F(BoardSpeechTest, ColumnTellsEachKindOnceWithItsCountAndBlocksInPlural) {
  const int32_t R = HumanCode, Y = ComputerCode, N = NeutralCode;
  struct Case {
    std::initializer_list<int32_t> stack;
    const char* text;
  } cases[] = {
      {{}, "Kolom 3: zes vrij."},
      {{R}, "Kolom 3: één rood, vijf vrij."},
      {{R, R, Y, R}, "Kolom 3: drie rood, één geel, twee vrij."},
      {{Y, R, Y}, "Kolom 3: één rood, twee geel, drie vrij."},
      {{N}, "Kolom 3: één blok, vijf vrij."},
      {{N, N, R}, "Kolom 3: één rood, twee blokken, drie vrij."},
      {{R, Y, R, Y, R, Y}, "Kolom 3: drie rood, drie geel, vol."},
  };
  for (const Case& c : cases) {
    // All cases reuse column 3. Without clearing, {Y, R, Y} would keep the red piece in row 4 from
    // the case before it and read as two red and two yellow.
    ClearBoard();
    Stack(3, c.stack);
    EXPECT_EQ(speech::ColumnText(Board, 3), c.text);
  }
}

// Every line reads from its left end, a vertical one from the bottom, whichever
// end the list names first; a line of five names five cells.
TEST_F(BoardSpeechTest, LineCellsReadFromLeftOrBottomWhicheverEndComesFirst) {
  // For the falling diagonal the left end wins over the bottom one: (5, 1)-(2, 4) starts at column
  // 2, row 4.
  struct Case {
    CellPos a, b;
    const char* text;
  } cases[] = {
      {{1, 1}, {4, 1}, "kolom 1 rij 1, kolom 2 rij 1, kolom 3 rij 1 en kolom 4 rij 1"},
      {{4, 1}, {1, 1}, "kolom 1 rij 1, kolom 2 rij 1, kolom 3 rij 1 en kolom 4 rij 1"},
      {{7, 6}, {7, 3}, "kolom 7 rij 3, kolom 7 rij 4, kolom 7 rij 5 en kolom 7 rij 6"},
      {{5, 1}, {2, 4}, "kolom 2 rij 4, kolom 3 rij 3, kolom 4 rij 2 en kolom 5 rij 1"},
      {{1, 1},
       {5, 5},
       "kolom 1 rij 1, kolom 2 rij 2, kolom 3 rij 3, kolom 4 rij 4 en kolom 5 rij 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(speech::LineCellsText(Lines({{c.a, c.b}}), 1), c.text);
}

TEST_F(BoardSpeechTest, DescriptionTellsWhatHappenedThenTheSelectedColumn) {
  // These pieces stay put for all cases below; only the news and the selected column vary.
  Stack(2, {HumanCode, ComputerCode});
  Stack(5, {NeutralCode});
  BoardNews turn;
  turn.kind = BoardNews::Kind::Turn;
  turn.human = CellPos{2, 1};
  turn.computer = CellPos{2, 2};
  BoardNews selection;
  selection.kind = BoardNews::Kind::Selection;
  BoardNews full;
  full.kind = BoardNews::Kind::FullColumn;
  BoardNews block;
  block.kind = BoardNews::Kind::NeutralBlock;
  block.block = CellPos{5, 1};
  // A default BoardNews reads as a new game, and selected column 0 drops the column sentence.
  struct Case {
    BoardNews news;
    int16_t selCol;
    const char* text;
  } cases[] = {
      {BoardNews{}, 1, "Nieuw spel. U speelt met rood. Kolom 1: zes vrij."},
      {BoardNews{}, 0, "Nieuw spel. U speelt met rood."},  // before the first game
      {selection, 2, "Kolom 2: één rood, één geel, vier vrij."},
      {turn, 2,
       "U speelt kolom 2, rij 1. De computer speelt kolom 2, rij 2. "
       "Kolom 2: één rood, één geel, vier vrij."},
      {block, 5, "Blok in kolom 5, rij 1. Kolom 5: één blok, vijf vrij."},
      {full, 2, "Kolom 2 is vol, kies een andere kolom. Kolom 2: één rood, één geel, vier vrij."},
  };
  for (const Case& c : cases) EXPECT_EQ(BoardDescription(Board, c.selCol, c.news), c.text);
}

// Once a game has ended, the F2 hint takes the place of the column sentence, even though a column
// is still passed in.
TEST_F(BoardSpeechTest, OutcomeNamesEveryWinningLineAndHowToStartAgain) {
  BoardNews won;
  won.kind = BoardNews::Kind::Turn;
  won.human = CellPos{4, 1};
  won.outcome = Outcome::HumanWon;
  // Both lines share (4, 1). The first is given right end first, yet must be read from column 1.
  won.lines = Lines({{{4, 1}, {1, 1}}, {{4, 1}, {4, 4}}});
  EXPECT_EQ(BoardDescription(Board, 4, won),
            "U speelt kolom 4, rij 1. U hebt gewonnen met vier op een rij: kolom 1 rij 1, "
            "kolom 2 rij 1, kolom 3 rij 1 en kolom 4 rij 1; en vier op een rij: kolom 4 rij 1, "
            "kolom 4 rij 2, kolom 4 rij 3 en kolom 4 rij 4. Druk op F2 voor een nieuw spel.");

  BoardNews lost;
  lost.kind = BoardNews::Kind::Turn;
  lost.human = CellPos{1, 1};
  lost.computer = CellPos{7, 5};
  lost.outcome = Outcome::ComputerWon;
  // Columns 3 to 7 make 7 - 3 + 1 = 5 cells, hence "vijf op een rij".
  lost.lines = Lines({{{7, 5}, {3, 1}}});
  EXPECT_EQ(BoardDescription(Board, 1, lost),
            "U speelt kolom 1, rij 1. De computer speelt kolom 7, rij 5. U hebt verloren. De "
            "computer heeft vijf op een rij: kolom 3 rij 1, kolom 4 rij 2, kolom 5 rij 3, kolom "
            "6 rij 4 en kolom 7 rij 5. Druk op F2 voor een nieuw spel.");

  // The board is empty here, so "het bord is vol" must follow from the outcome and not from
  // counting cells.
  BoardNews draw;
  draw.kind = BoardNews::Kind::Turn;
  draw.human = CellPos{7, 6};
  draw.outcome = Outcome::Draw;
  EXPECT_EQ(BoardDescription(Board, 7, draw),
            "U speelt kolom 7, rij 6. Gelijkspel: het bord is vol. Druk op F2 voor een nieuw "
            "spel.");
}

}  // namespace
