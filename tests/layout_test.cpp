// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using namespace view;

namespace {

// One surface size with hand-written results. The expected numbers fit one pattern: columns are
// spaced by the width candidate for the hole radius, rows by the height candidate, and HoleRadius
// is the smaller of the two. At 600 x 480 the columns are 82 = 2 * (31 + 10) apart and the rows 66
// = 2 * (23 + 10), so the radius is 23.
struct LayoutCase {
  const char* name;
  float w, h;
  BoardLayout want;  // BoardLeft, Top, Bottom, Right, Width, Height, HoleRadius, HoleGap
  // Entry 0 is column 1, half a column step right of BoardLeft: 10 + 41 = 51 at 600 x 480.
  std::array<int32_t, 7> columnX;
  std::array<int32_t, 6> rowY;  // board row 1 (bottom) to 6
  // Shared by all columns. It lies 2 * (HoleRadius + HoleGap) above the top row, so it follows the
  // smaller radius and not the row spacing: at 300 x 600 that is 134 - 42 = 92, although the rows
  // are 82 apart.
  int32_t selectorY;
};

// GoogleTest finds this by argument-dependent lookup and shows the size in failure messages
// instead of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.w << " x " << c.h;
}

class Layout : public testing::TestWithParam<LayoutCase> {
 protected:
  // The loops below run to rules::Cols and rules::Rows, which are mutable globals. They must be 7
  // and 6 here, or the fixed-size expectation arrays would be indexed past their end.
  void SetUp() override { rules::InitBoardModel(); }
};

TEST_P(Layout, GivesTheBoardHolesAndSelectorRow) {
  const LayoutCase& c = GetParam();
  BoardLayout layout;
  LayoutBoard(layout, c.w, c.h);
  // Must follow LayoutBoard: the surface size is passed only there, so the holes are derived from
  // what it stored in layout.
  LayoutHoles(layout);
  EXPECT_EQ(layout.BoardLeft, c.want.BoardLeft);
  EXPECT_EQ(layout.BoardTop, c.want.BoardTop);
  EXPECT_EQ(layout.BoardBottom, c.want.BoardBottom);
  EXPECT_EQ(layout.BoardRight, c.want.BoardRight);
  EXPECT_EQ(layout.BoardWidth, c.want.BoardWidth);
  EXPECT_EQ(layout.BoardHeight, c.want.BoardHeight);
  EXPECT_EQ(layout.HoleRadius, c.want.HoleRadius);
  EXPECT_EQ(layout.HoleGap, c.want.HoleGap);
  for (int16_t col = 1; col <= rules::Cols; ++col) {
    for (int16_t row = 1; row <= rules::Rows; ++row) {
      // HoleCentre takes no layout; it reads shared state left by the last LayoutHoles call.
      EXPECT_EQ(HoleCentre(col, row), (rules::CellPos{c.columnX[col - 1], c.rowY[row - 1]}))
          << "col " << col << " row " << row;
    }
    // The selector row is addressed as one row above the board, row 7 on a board of 6.
    EXPECT_EQ(HoleCentre(col, rules::Rows + 1), (rules::CellPos{c.columnX[col - 1], c.selectorY}))
        << "selector col " << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, Layout,
    testing::Values(LayoutCase{"WorkedExample600x480",
                               600,
                               480,
                               {10, 74, 472, 590, 580, 398, 23, 10},
                               {51, 133, 215, 297, 379, 461, 543},
                               {437, 371, 305, 239, 173, 107},
                               41},
                    // The width candidate is exactly 30.5 and rounds to 30: the columns
                    // are 78 apart, not 80.
                    LayoutCase{"WidthTieRoundsToEven571x480",
                               571,
                               480,
                               {9, 74, 472, 562, 553, 398, 24, 9},
                               {48, 126, 204, 282, 360, 438, 516},
                               {437, 371, 305, 239, 173, 107},
                               41},
                    // The height candidate is exactly 12.5 and rounds to 12.
                    LayoutCase{"HeightTieRoundsToEven600x325",
                               600,
                               325,
                               {10, 50, 320, 590, 580, 270, 12, 10},
                               {51, 133, 215, 297, 379, 461, 543},
                               {292, 248, 204, 160, 116, 72},
                               28},
                    // Width-limited: the rows keep the height spacing (82 apart) and the
                    // selector row sits one pixel above the board's top edge.
                    LayoutCase{"Tall300x600",
                               300,
                               600,
                               {5, 93, 590, 295, 290, 497, 16, 5},
                               {26, 68, 110, 152, 194, 236, 278},
                               {544, 462, 380, 298, 216, 134},
                               92},
                    // Both candidates are 11.
                    LayoutCase{"EqualCandidates200x200",
                               200,
                               200,
                               {3, 31, 197, 197, 194, 166, 11, 3},
                               {17, 45, 73, 101, 129, 157, 185},
                               {185, 157, 129, 101, 73, 45},
                               17},
                    // Too small for holes: the negative radius is kept as it is.
                    LayoutCase{"NegativeRadius400x30",
                               400,
                               30,
                               {7, 5, 30, 393, 386, 25, -4, 6},
                               {35, 91, 147, 203, 259, 315, 371},
                               {27, 23, 19, 15, 11, 7},
                               3},
                    LayoutCase{"Empty0x0", 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 0}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A plain TEST does not run the fixture's SetUp, so the model is initialised here. After the
// second LayoutBoard the edges belong to 300 x 600 and the holes still to 600 x 480: the radius
// stays 23 where a new LayoutHoles would give 16.
TEST(Layout, LayoutBoardLeavesTheHoleGeometryAlone) {
  rules::InitBoardModel();
  BoardLayout layout;
  LayoutBoard(layout, 600, 480);
  LayoutHoles(layout);
  LayoutBoard(layout, 300, 600);
  EXPECT_EQ(layout.BoardLeft, 5);
  EXPECT_EQ(layout.HoleRadius, 23);
  EXPECT_EQ(layout.HoleGap, 10);
  EXPECT_EQ(HoleCentre(1, 1), (rules::CellPos{51, 437}));
}

// Columns run from 1 to Cols and rows from 1 to Rows + 1. Only the range is tested, so no layout
// is needed first.
TEST(Layout, HoleCentreChecksItsRange) {
  rules::InitBoardModel();
  EXPECT_NO_THROW(HoleCentre(1, 1));
  EXPECT_NO_THROW(HoleCentre(7, 7));  // the selector row
  EXPECT_THROW(HoleCentre(0, 1), std::out_of_range);
  EXPECT_THROW(HoleCentre(8, 1), std::out_of_range);
  EXPECT_THROW(HoleCentre(1, 0), std::out_of_range);
  EXPECT_THROW(HoleCentre(1, 8), std::out_of_range);
  EXPECT_THROW(HoleCentre(-1, -1), std::out_of_range);
}

}  // namespace
