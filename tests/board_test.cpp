// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/board.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "board_fixture.h"

using namespace rules;

// Pins down the global board model: its size, codes and colours, the range check on cell access,
// the column queries and the numbering of LineList. Columns and rows both count from 1, with row 1
// at the bottom. Board, Rows and Cols are shared by all tests, so a test that uses them first
// calls InitBoardModel, directly or through SetBoard.
TEST(BoardModel, InitSetsDimensionsSidesAndAnEmptyBoard) {
  InitBoardModel();
  EXPECT_EQ(Rows, 6);
  EXPECT_EQ(Cols, 7);
  EXPECT_EQ(Board.ColCount(), 7);
  EXPECT_EQ(Board.RowCount(), 6);
  for (int16_t c = 1; c <= Cols; ++c)
    for (int16_t r = 1; r <= Rows; ++r) EXPECT_EQ(Board(c, r), 0);
  EXPECT_EQ(HumanCode, 1);
  EXPECT_EQ(HumanColour, 255);
  EXPECT_EQ(ComputerCode, 2);
  EXPECT_EQ(ComputerColour, 0xFFFF);
  EXPECT_EQ(NeutralCode, 3);
  EXPECT_EQ(NeutralColour, 0x80FF);
}

TEST(BoardModel, AccessOffTheGridThrows) {
  InitBoardModel();
  EXPECT_THROW(Board(0, 1), std::out_of_range);
  EXPECT_THROW(Board(8, 1), std::out_of_range);
  EXPECT_THROW(Board(1, 0), std::out_of_range);
  EXPECT_THROW(Board(1, 7), std::out_of_range);
  EXPECT_NO_THROW(Board(7, 6));
}

TEST(BoardModel, LowestFreeRowAndColumnFullFollowTheColumnsRun) {
  SetBoard({
      ".....H.",
      ".....C.",
      ".....H.",
      "...C.C.",
      "...H.H.",
      "...H.C.",
  });
  // An empty column gives row 1. Column 4 has pieces in rows 1 to 3, so its answer is 4; the full
  // column 6 gives -1, which is no valid row.
  EXPECT_EQ(LowestFreeRow(1), 1);
  EXPECT_EQ(LowestFreeRow(4), 4);
  EXPECT_EQ(LowestFreeRow(6), -1);
  EXPECT_FALSE(ColumnFull(4));
  EXPECT_TRUE(ColumnFull(6));
  Board(4, 4) = HumanCode;
  Board(4, 5) = HumanCode;
  EXPECT_EQ(LowestFreeRow(4), 6);
  EXPECT_FALSE(ColumnFull(4));  // five pieces
}

TEST(BoardModel, LowestFreeRowWithNoRowsReadsNothing) {
  InitBoardModel();
  Rows = 0;
  // A default grid has no cells, so the -1 has to come from Rows alone, before a cell is looked
  // at.
  Board = BoardGrid();  // any read would throw
  EXPECT_EQ(LowestFreeRow(1), -1);
  Rows = -1;
  EXPECT_EQ(LowestFreeRow(1), -1);
  // Restores the normal size, so that later tests do not inherit Rows = -1 and a grid without
  // cells.
  InitBoardModel();
}

TEST(BoardModel, ClearBoardEmptiesCellsAndKeepsTheRest) {
  SetBoard({
      "HCHCHCH",
      "CHCHCHC",
      "HCHCHCH",
      "CHCHCHC",
      "HCHCHCH",
      "NHCHCHC",
  });
  ClearBoard();
  for (int16_t c = 1; c <= Cols; ++c)
    for (int16_t r = 1; r <= Rows; ++r) EXPECT_EQ(Board(c, r), 0);
  EXPECT_EQ(Rows, 6);
  EXPECT_EQ(Cols, 7);
  EXPECT_EQ(HumanCode, 1);
  EXPECT_EQ(ComputerCode, 2);
}

TEST(BoardModel, MakeCellPosWidensWithSign) {
  EXPECT_EQ(MakeCellPos(7, 6), (CellPos{7, 6}));
  EXPECT_EQ(MakeCellPos(-1, 0), (CellPos{-1, 0}));
}

TEST(LineListTest, IsNumberedFromOneAndChecked) {
  LineList list;
  EXPECT_TRUE(list.Empty());
  EXPECT_THROW(list.Entry(1), std::out_of_range);
  list.ResizeKeeping(2);
  list.SetEntry(1, {1, 2});
  list.SetEntry(2, {3, 4});
  EXPECT_EQ(list.FirstEnd(1), (CellPos{1, 2}));
  EXPECT_EQ(list.SecondEnd(1), (CellPos{3, 4}));
  EXPECT_EQ(list.LineCount(), 1);
  EXPECT_THROW(list.Entry(0), std::out_of_range);
  EXPECT_THROW(list.Entry(3), std::out_of_range);
  list.ResizeKeeping(4);
  EXPECT_EQ(list.Entry(2), (CellPos{3, 4}));  // kept
}
