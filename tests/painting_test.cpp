// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/painting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board_fixture.h"

using namespace view;

namespace {

// A Colour keeps red in its lowest byte, so this is pure red. The tests use it for the human's
// colour too: a hole filled with rules::HumanColour is expected to read back as Red.
constexpr Colour Red = 0x0000FF;

// All four edges belong to the box, so {12, 76, 588, 470} still contains the pixel (588, 470), and
// a box from c - r to c + r is 2r + 1 pixels wide.
struct Box {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Converts a saved image's pixel to a Colour, so that it compares directly with what
// Surface::PixelAt returns for the live surface.
Colour At(const QImage& image, int x, int y) {
  return FromQRgb(image.pixel(x, y));
}

// A 600 x 480 surface laid out as the worked example, counting refreshes.
class Painting : public testing::Test {
 protected:
  // The board model lives outside the fixture, so it is reset before each test. The layout must be
  // ready before a test draws or reads layout.HoleRadius.
  void SetUp() override {
    rules::InitBoardModel();
    surface.SetRefreshCallback([this](const QRect&) { ++refreshes; });
    LayoutBoard(layout, surface.InnerWidth(), surface.InnerHeight());
  }

  // The frame has to come first: it repaints the whole surface and would wipe out holes drawn
  // before it. Pieces on the board model are not shown until RepaintPieces runs.
  void DrawEmptyBoard() {
    DrawBoardFrame(surface, layout);
    DrawHoles(surface, layout);
  }

  // The square that just encloses a disc, outline included: 47 x 47 pixels at the radius of 23.
  // Passing row Rows + 1 gives the selector's place above the board.
  Box DiscBox(int16_t col, int16_t row) const {
    const rules::CellPos c = HoleCentre(col, row);
    const int r = layout.HoleRadius;
    return {c.x - r, c.y - r, c.x + r, c.y + r};
  }

  // Every pixel outside `boxes` is as in `before`.
  void ExpectUnchangedOutside(const QImage& before, const std::vector<Box>& boxes) const {
    // The image must be as large as the surface. A failed ASSERT leaves this helper only, so the
    // calling test carries on with its later checks.
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) {
        bool skip = false;
        for (const Box& b : boxes) skip = skip || b.Contains(x, y);
        if (!skip) {
          ASSERT_EQ(surface.PixelAt(x, y), At(before, x, y)) << x << "," << y;
        }
      }
  }

  Surface surface{600, 480};
  BoardLayout layout;
  // Counts calls of the surface's refresh callback, whatever rectangle they name. It starts at 0
  // for each test, as the fixture is built anew.
  int refreshes = 0;
};

TEST_F(Painting, BoardFrameIsABlackOutlinedBlueRectangleOnGreen) {
  surface.SelectBrush(Red);  // a previous picture, gone after the frame
  // Paints from the corner until it meets black, so the frame has to overwrite old content in the
  // green margin as well as inside the board.
  surface.FloodFillBorder(0, 0, Black);
  surface.ReleaseBrush();
  DrawBoardFrame(surface, layout);
  // The two boxes differ by 2 pixels on each side, which is the outline's width. On row 80, x = 9
  // is green, 10 and 11 are black, and blue starts at 12.
  const Box board{10, 74, 590, 472};
  const Box inside{12, 76, 588, 470};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 600; ++x) {
      const Colour want = !board.Contains(x, y) ? Green : inside.Contains(x, y) ? Blue : Black;
      ASSERT_EQ(surface.PixelAt(x, y), want) << x << "," << y;
    }
}

TEST_F(Painting, HolesAreWhiteInBlackOutlinesAllAlike) {
  DrawEmptyBoard();
  EXPECT_EQ(layout.HoleRadius, 23);
  const int r = layout.HoleRadius;
  const rules::CellPos first = HoleCentre(1, 1);
  // Collects the colours found on the whole surface, for comparison with the exact palette after
  // the holes have been checked one by one.
  std::set<Colour> seen;
  for (int16_t row = 1; row <= rules::Rows; ++row) {
    for (int16_t col = 1; col <= rules::Cols; ++col) {
      SCOPED_TRACE(testing::Message() << "hole " << col << "," << row);
      const rules::CellPos c = HoleCentre(col, row);
      EXPECT_EQ(surface.PixelAt(c.x, c.y), White);
      EXPECT_EQ(surface.PixelAt(c.x - r, c.y), Black);
      EXPECT_EQ(surface.PixelAt(c.x + r, c.y), Black);
      EXPECT_EQ(surface.PixelAt(c.x, c.y - r), Black);
      // The outline is two pixels wide.
      EXPECT_EQ(surface.PixelAt(c.x - r + 1, c.y), Black);
      EXPECT_EQ(surface.PixelAt(c.x + r - 1, c.y), Black);
      EXPECT_EQ(surface.PixelAt(c.x, c.y + r - 1), Black);
      // With a radius of 23, the black pixels lie 23 and 22 from the centre, white begins at 21,
      // and the board's blue is back at 24.
      EXPECT_EQ(surface.PixelAt(c.x - r + 2, c.y), White);
      EXPECT_EQ(surface.PixelAt(c.x, c.y + r - 2), White);
      EXPECT_EQ(surface.PixelAt(c.x - r - 1, c.y), Blue);
      EXPECT_EQ(surface.PixelAt(c.x, c.y + r + 1), Blue);
      EXPECT_EQ(surface.PixelAt(c.x - r, c.y - r), Blue);  // the box's corner
      // Every hole is the same picture as the first.
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          ASSERT_EQ(surface.PixelAt(c.x + dx, c.y + dy),
                    surface.PixelAt(first.x + dx, first.y + dy))
              << dx << "," << dy;
    }
  }
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 600; ++x) seen.insert(surface.PixelAt(x, y));
  // Equality works both ways: a missing colour fails, and so does an extra one, such as the blends
  // that smoothed edges would leave.
  EXPECT_EQ(seen, (std::set<Colour>{Green, Blue, Black, White}));
  // Nothing at the selector row.
  const rules::CellPos selector = HoleCentre(1, rules::Rows + 1);
  EXPECT_EQ(surface.PixelAt(selector.x, selector.y), Green);
}

TEST_F(Painting, FillHoleColoursExactlyTheHolesInterior) {
  DrawEmptyBoard();
  const QImage before = surface.Image();
  FillHole(surface, 4, 1, rules::HumanColour);
  const Box hole = DiscBox(4, 1);
  int filled = 0;
  for (int y = hole.top; y <= hole.bottom; ++y)
    for (int x = hole.left; x <= hole.right; ++x) {
      const Colour was = At(before, x, y);
      // A pixel that was white must turn red and the rest must keep their colour, so both a gap in
      // the fill and a leak through the outline are caught.
      ASSERT_EQ(surface.PixelAt(x, y), was == White ? Red : was) << x << "," << y;
      filled += was == White;
    }
  // Guards against a pass on a box with hardly any white in it. A disc of radius 21 covers roughly
  // 1385 pixels, well above this bound.
  EXPECT_GT(filled, 1000);
  ExpectUnchangedOutside(before, {hole});
  // FillHole leaves the refresh to its caller.
  EXPECT_EQ(refreshes, 0);
}

TEST_F(Painting, SelectorMovesFromColumnThreeToFour) {
  DrawEmptyBoard();
  const int16_t selectorRow = rules::Rows + 1;
  const QImage empty = surface.Image();
  // Columns count from 1, so 0 stands for no selector drawn yet. DrawSelector updates this
  // variable and relies on it to know which disc to erase at the next move.
  int16_t selectorCol = 0;
  DrawSelector(surface, layout, 3, selectorCol);
  EXPECT_EQ(selectorCol, 3);
  EXPECT_EQ(refreshes, 1);
  const Box old = DiscBox(3, selectorRow);
  const rules::CellPos oldCentre = HoleCentre(3, selectorRow);
  EXPECT_EQ(surface.PixelAt(oldCentre.x, oldCentre.y), Red);
  EXPECT_EQ(surface.PixelAt(old.left, oldCentre.y), Black);
  ExpectUnchangedOutside(empty, {old});

  DrawSelector(surface, layout, 4, selectorCol);
  EXPECT_EQ(selectorCol, 4);
  EXPECT_EQ(refreshes, 2);
  // The full square is checked, outline and corners included, since a black rim left behind would
  // show as a trace of the old disc.
  for (int y = old.top; y <= old.bottom; ++y)
    for (int x = old.left; x <= old.right; ++x)
      ASSERT_EQ(surface.PixelAt(x, y), Green) << x << "," << y;
  const Box disc = DiscBox(4, selectorRow);
  const rules::CellPos centre = HoleCentre(4, selectorRow);
  const int r = layout.HoleRadius;
  EXPECT_EQ(surface.PixelAt(centre.x, centre.y), Red);
  EXPECT_EQ(surface.PixelAt(centre.x - r, centre.y), Black);
  EXPECT_EQ(surface.PixelAt(centre.x + r - 1, centre.y), Black);
  EXPECT_EQ(surface.PixelAt(centre.x + r - 2, centre.y), Red);
  EXPECT_EQ(surface.PixelAt(centre.x, centre.y - r), Black);
  EXPECT_EQ(surface.PixelAt(centre.x, centre.y + r + 1), Green);
  // The new disc is the old one moved over by a column.
  const int shift = centre.x - oldCentre.x;
  for (int y = disc.top; y <= disc.bottom; ++y)
    for (int x = disc.left; x <= disc.right; ++x) {
      const Colour c = surface.PixelAt(x, y);
      ASSERT_TRUE(c == Red || c == Black || c == Green) << x << "," << y;
    }
  DrawSelector(surface, layout, 3, selectorCol);  // and back again
  // Adding the shift turns column 3's box into column 4's, which must be plain green again after
  // the move back.
  for (int y = old.top; y <= old.bottom; ++y)
    for (int x = old.left; x <= old.right; ++x)
      ASSERT_EQ(surface.PixelAt(x + shift, y), Green) << x + shift << "," << y;
  ExpectUnchangedOutside(empty, {old});
}

TEST_F(Painting, SelectorAtItsColumnDrawsNothingButRefreshes) {
  DrawEmptyBoard();
  int16_t selectorCol = 0;
  DrawSelector(surface, layout, 5, selectorCol);
  const QImage before = surface.Image();
  // The recorded column already matches, so the picture stays as it is, yet the callback still
  // runs: the count goes from 1 to 2.
  DrawSelector(surface, layout, 5, selectorCol);
  EXPECT_EQ(selectorCol, 5);
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(surface.Image(), before);
}

TEST_F(Painting, EraseSelectorPaintsTheDiscGreenAndSetsTheFillColour) {
  DrawEmptyBoard();
  const QImage empty = surface.Image();
  int16_t selectorCol = 0;
  DrawSelector(surface, layout, 7, selectorCol);
  EXPECT_EQ(surface.FillColour(), rules::HumanColour);
  EraseSelector(surface, layout, 7);
  // The fill colour outlasts the brush that used it, so it shows which colour the last fill
  // selected.
  EXPECT_EQ(surface.FillColour(), Green);
  // Erasing leaves the recorded column alone. Another DrawSelector call for column 7 with this
  // variable would therefore draw nothing, although the disc is gone.
  EXPECT_EQ(selectorCol, 7);
  EXPECT_EQ(surface.Image(), empty);
  // The one refresh comes from DrawSelector; EraseSelector adds none.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(Painting, WinningLinesRunMagentaBetweenHoleCentres) {
  DrawEmptyBoard();
  RepaintPieces(surface);
  rules::LineList lines;
  // Entries are numbered from 1 and taken in pairs, a start and an end: 1 with 2, and 3 with 4.
  lines.ResizeKeeping(4);
  lines.SetEntry(1, {1, 1});
  lines.SetEntry(2, {4, 1});  // bottom row, columns 1..4
  lines.SetEntry(3, {4, 2});
  lines.SetEntry(4, {7, 5});  // a diagonal
  const QImage before = surface.Image();
  DrawWinLines(surface, lines);
  for (const auto& [a, b] : {std::pair{1, 2}, std::pair{3, 4}}) {
    const rules::CellPos p =
        HoleCentre(static_cast<int16_t>(lines.Entry(a).x), static_cast<int16_t>(lines.Entry(a).y));
    const rules::CellPos q =
        HoleCentre(static_cast<int16_t>(lines.Entry(b).x), static_cast<int16_t>(lines.Entry(b).y));
    // Samples 101 points along the line, rounded to the nearest pixel. Testing one pixel to each
    // side, not two, leaves room for that rounding on the diagonal.
    for (int i = 0; i <= 100; ++i) {
      const double t = i / 100.0;
      const auto x = static_cast<int>(std::lrint(p.x + t * (q.x - p.x)));
      const auto y = static_cast<int>(std::lrint(p.y + t * (q.y - p.y)));
      for (int d = -1; d <= 1; ++d) {
        ASSERT_EQ(surface.PixelAt(x + d, y), Magenta) << x + d << "," << y;
        ASSERT_EQ(surface.PixelAt(x, y + d), Magenta) << x << "," << y + d;
      }
    }
  }
  // Five pixels wide: across the bottom row's line, rows y-2..y+2.
  const int y = HoleCentre(1, 1).y;
  // Stops at the second hole, well away from the diagonal that starts in column 4, so rows y - 3
  // and y + 3 can be compared with the picture before the lines.
  for (int x = HoleCentre(1, 1).x; x <= HoleCentre(2, 1).x; ++x) {
    for (int d = -2; d <= 2; ++d) ASSERT_EQ(surface.PixelAt(x, y + d), Magenta) << x;
    EXPECT_EQ(surface.PixelAt(x, y - 3), At(before, x, y - 3)) << x;
    EXPECT_EQ(surface.PixelAt(x, y + 3), At(before, x, y + 3)) << x;
  }
  EXPECT_EQ(refreshes, 0);
}

TEST_F(Painting, NoWinningLinesDrawNothing) {
  DrawEmptyBoard();
  const QImage before = surface.Image();
  DrawWinLines(surface, rules::LineList{});
  EXPECT_EQ(surface.Image(), before);
}

TEST_F(Painting, RepaintPiecesShowsEveryCellInItsColour) {
  SetBoard({
      ".......",
      "..N....",
      "..C..H.",
      "..HC.CN",
      "N.CHHHC",
      "HCHCNCH",
  });
  DrawEmptyBoard();
  const QImage holes = surface.Image();
  RepaintPieces(surface);
  EXPECT_EQ(refreshes, 0);
  std::vector<Box> boxes;
  for (int16_t col = 1; col <= rules::Cols; ++col) {
    for (int16_t row = 1; row <= rules::Rows; ++row) {
      const int32_t code = rules::Board(col, row);
      // The expected colour comes from the model, not from the strings above, so the check holds
      // however SetBoard orders its rows. A code that matches none of the three pieces means an
      // empty, white hole.
      const Colour colour = code == rules::HumanCode      ? rules::HumanColour
                            : code == rules::ComputerCode ? rules::ComputerColour
                            : code == rules::NeutralCode  ? rules::NeutralColour
                                                          : White;
      const Box hole = DiscBox(col, row);
      boxes.push_back(hole);
      for (int y = hole.top; y <= hole.bottom; ++y)
        for (int x = hole.left; x <= hole.right; ++x) {
          const Colour was = At(holes, x, y);
          ASSERT_EQ(surface.PixelAt(x, y), was == White ? colour : was)
              << "hole " << col << "," << row << " at " << x << "," << y;
        }
    }
  }
  // By now the list holds the box of every cell, so this covers what lies between and around the
  // holes: the blue, the frame and the green margin.
  ExpectUnchangedOutside(holes, boxes);
}

TEST_F(Painting, OnlyDrawSelectorRefreshesAndNothingKeepsAPenOrBrush) {
  SetBoard({
      ".......",
      ".......",
      ".......",
      ".......",
      ".......",
      "HC.....",
  });
  rules::LineList lines;
  lines.ResizeKeeping(2);
  lines.SetEntry(1, {1, 1});
  lines.SetEntry(2, {2, 1});
  int16_t selectorCol = 0;
  // The operations run in this order on one surface, and the lambdas share it by reference. Frame
  // and holes come first so that the later ones have a board to paint on.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"DrawBoardFrame", [&] { DrawBoardFrame(surface, layout); }},
      {"DrawHoles", [&] { DrawHoles(surface, layout); }},
      {"DrawSelector", [&] { DrawSelector(surface, layout, 2, selectorCol); }},
      {"EraseSelector", [&] { EraseSelector(surface, layout, 2); }},
      {"FillHole", [&] { FillHole(surface, 3, 1, rules::ComputerColour); }},
      {"DrawWinLines", [&] { DrawWinLines(surface, lines); }},
      {"RepaintPieces", [&] { RepaintPieces(surface); }},
  };
  for (const auto& [name, run] : operations) {
    refreshes = 0;
    run();
    // The name is a char pointer, so it is made a std::string first; comparing the pointers would
    // compare addresses instead of text.
    EXPECT_EQ(refreshes, std::string(name) == "DrawSelector" ? 1 : 0) << name;
    EXPECT_FALSE(surface.HasPen()) << name;
    EXPECT_FALSE(surface.HasBrush()) << name;
  }
}

// Surfaces too small for a proper board still paint without a fault; every
// pixel stays within the board's colours.
TEST(PaintingSmall, TinySurfacesPaintWithoutFaults) {
  // This test stands outside the fixture, so it resets the model itself, then fills all the cells
  // so that RepaintPieces has a piece to paint in each.
  rules::InitBoardModel();
  SetBoard({
      "HCNHCNH",
      "CNHCNHC",
      "NHCNHCN",
      "HCNHCNH",
      "CNHCNHC",
      "NHCNHCN",
  });
  // At 0 x 0 the pixel loops below never run, so that case checks that the drawing calls return
  // and that the selector's column is recorded.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{400, 30},
                             std::pair{30, 20}, std::pair{7, 300}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    Surface surface(w, h);
    BoardLayout layout;
    LayoutBoard(layout, surface.InnerWidth(), surface.InnerHeight());
    int16_t selectorCol = 0;
    DrawBoardFrame(surface, layout);
    DrawHoles(surface, layout);
    DrawSelector(surface, layout, 4, selectorCol);
    RepaintPieces(surface);
    const std::set<Colour> palette = {
        Green, Blue, Black, White, rules::HumanColour, rules::ComputerColour, rules::NeutralColour};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_TRUE(palette.count(surface.PixelAt(x, y))) << x << "," << y;
    EXPECT_EQ(selectorCol, 4);
  }
}

}  // namespace
