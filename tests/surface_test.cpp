#include "view/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace view;

namespace {

constexpr Colour Red = 0x0000FF;

// Every pixel of a rectangle, inclusive, has `colour`.
bool AllOf(const Surface& s, int left, int top, int right, int bottom, Colour colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (s.PixelAt(x, y) != colour) return false;
  return true;
}

int CountOf(const Surface& s, Colour colour) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += s.PixelAt(x, y) == colour;
  return n;
}

}  // namespace

TEST(SurfaceColours, RedIsTheLowByteAndConversionRoundTrips) {
  EXPECT_EQ(ToQRgb(0x0000FF), qRgb(255, 0, 0));
  EXPECT_EQ(ToQRgb(0x00FF00), qRgb(0, 255, 0));
  EXPECT_EQ(ToQRgb(0xFF0000), qRgb(0, 0, 255));
  EXPECT_EQ(ToQRgb(0x80FF), qRgb(255, 0x80, 0));
  for (Colour c : {0x000000, 0xFFFFFF, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF00FF, 0x123456}) {
    EXPECT_EQ(FromQRgb(ToQRgb(c)), c) << std::hex << c;
  }
  EXPECT_EQ(FromQRgb(qRgb(0x12, 0x34, 0x56)), 0x563412);
}

TEST(Surface, StartsClearedAndReadsPixelsExactly) {
  Surface s(5, 4);
  EXPECT_EQ(s.Width(), 5);
  EXPECT_EQ(s.Height(), 4);
  EXPECT_EQ(s.InnerWidth(), 5.0f);
  EXPECT_TRUE(AllOf(s, 0, 0, 4, 3, Green));
  EXPECT_EQ(s.Image().pixel(0, 0), qRgb(0, 255, 0));
  s.SelectPen(1, Red);
  s.MoveTo(1, 2);
  s.LineTo(2, 2);
  EXPECT_EQ(s.PixelAt(1, 2), Red);
  EXPECT_EQ(s.Image().pixel(1, 2), qRgb(255, 0, 0));
  EXPECT_THROW(s.PixelAt(5, 0), std::out_of_range);
  EXPECT_THROW(s.PixelAt(0, -1), std::out_of_range);
}

// A resize keeps the picture in place, so drawing that happens before the
// next full repaint still finds its outlines; new parts are background.
TEST(Surface, ResizeKeepsWhatIsDrawnAndFillsTheNewPartWithBackground) {
  Surface s(6, 4);
  s.SelectPen(1, Red);
  s.MoveTo(0, 1);
  s.LineTo(6, 1);  // row 1 red
  s.Resize(3, 6);
  EXPECT_TRUE(AllOf(s, 0, 1, 2, 1, Red));
  EXPECT_TRUE(AllOf(s, 0, 0, 2, 0, Green));
  EXPECT_TRUE(AllOf(s, 0, 2, 2, 5, Green));
  s.Resize(0, 0);
  EXPECT_EQ(s.Width(), 0);
  s.Resize(4, 4);
  EXPECT_TRUE(AllOf(s, 0, 0, 3, 3, Green));

  Surface blue(3, 2, 0x7D3131);  // another background colour
  EXPECT_TRUE(AllOf(blue, 0, 0, 2, 1, 0x7D3131));
  blue.Resize(5, 2);
  EXPECT_TRUE(AllOf(blue, 0, 0, 4, 1, 0x7D3131));
  blue.Clear();
  EXPECT_TRUE(AllOf(blue, 0, 0, 4, 1, 0x7D3131));
}

TEST(Surface, RefreshCallsTheCallbackAndNothingElseDoes) {
  Surface s(20, 20);
  s.Refresh();  // no callback yet: nothing happens
  int refreshes = 0;
  s.SetRefreshCallback([&](const QRect&) { ++refreshes; });
  s.SelectPen(2, Black);
  s.SelectBrush(White);
  s.Rectangle(1, 1, 10, 10);
  s.Ellipse(1, 1, 10, 10);
  s.LineTo(15, 15);
  s.FloodFillBorder(5, 5, Black);
  s.Clear();
  EXPECT_EQ(refreshes, 0);
  s.Refresh();
  EXPECT_EQ(refreshes, 1);
}

// A refresh reports the box of what was drawn since the last one, so the
// window repaints only that; every changed pixel must lie inside it.
TEST(Surface, RefreshReportsTheChangedArea) {
  Surface s(100, 80);
  QRect reported;
  s.SetRefreshCallback([&](const QRect& changed) { reported = changed; });
  s.Refresh();
  EXPECT_EQ(reported, QRect(0, 0, 100, 80));  // the new image, cleared
  s.Refresh();
  EXPECT_TRUE(reported.isEmpty());  // nothing since

  s.SelectPen(2, Black);
  s.SelectBrush(White);
  s.Ellipse(10, 10, 30, 40);
  s.ReleasePen();
  s.ReleaseBrush();
  s.Refresh();
  EXPECT_EQ(reported, QRect(QPoint(10, 10), QPoint(30, 40)));

  const QImage before = s.Image().copy();
  s.SelectBrush(Blue);
  s.FloodFillBorder(20, 25, Black);  // inside the ellipse
  s.Refresh();
  const QImage after = s.Image();
  QRect actual;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y)) actual |= QRect(x, y, 1, 1);
  ASSERT_FALSE(actual.isEmpty());
  EXPECT_TRUE(reported.contains(actual)) << "reported " << reported.x() << "," << reported.y()
                                         << " " << reported.width() << "x" << reported.height();
  EXPECT_TRUE(QRect(QPoint(10, 10), QPoint(30, 40)).contains(reported));

  s.SelectPen(5, Magenta);
  s.MoveTo(50, 50);
  s.LineTo(90, 60);
  s.Refresh();
  EXPECT_TRUE(reported.contains(QRect(QPoint(48, 48), QPoint(92, 62))));

  s.FloodFillBorder(60, 5, Black);  // the background outside the ellipse
  s.Clear();
  s.Refresh();
  EXPECT_EQ(reported, QRect(0, 0, 100, 80));
}

TEST(Surface, RectangleIncludesBothCornersWithThePenInside) {
  for (const int width : {0, 1, 2, 5}) {
    SCOPED_TRACE(width);
    const int w = width == 0 ? 1 : width;
    Surface s(64, 64);
    s.SelectPen(width, Black);
    s.SelectBrush(Blue);
    s.Rectangle(50, 40, 10, 20);  // corners in either order
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inBox = x >= 10 && x <= 50 && y >= 20 && y <= 40;
        const bool inside = x >= 10 + w && x <= 50 - w && y >= 20 + w && y <= 40 - w;
        const Colour want = !inBox ? Green : inside ? Blue : Black;
        ASSERT_EQ(s.PixelAt(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(Surface, ShapesDrawOnlyWithTheObjectsThatAreCurrent) {
  Surface s(40, 40);
  s.Rectangle(2, 2, 30, 30);
  s.Ellipse(2, 2, 30, 30);
  s.LineTo(30, 30);
  EXPECT_EQ(CountOf(s, Green), 40 * 40);

  s.SelectPen(2, Black);  // outline only: the interior keeps its colour
  s.Rectangle(2, 2, 30, 30);
  EXPECT_EQ(s.PixelAt(2, 2), Black);
  EXPECT_EQ(s.PixelAt(16, 16), Green);
  s.ReleasePen();
  EXPECT_FALSE(s.HasPen());

  s.SelectBrush(Red);  // interior only: the whole shape
  s.Ellipse(2, 2, 30, 30);
  EXPECT_EQ(s.PixelAt(2, 16), Red);
  EXPECT_EQ(s.PixelAt(16, 16), Red);
  EXPECT_EQ(s.PixelAt(2, 2), Black);  // outside the ellipse, inside the box
}

// A fill from the centre of an ellipse, bounded by its outline, never leaves
// the ellipse's box. Outside the box is one connected background region, so a
// leak would also reach the image corner.
TEST(Surface, EllipseOutlinesAreClosedForEveryCircleRadius) {
  constexpr int Size = 820;
  constexpr int C = Size / 2;
  Surface s(Size, Size);
  for (int r = 1; r <= 400; ++r) {
    s.Clear();
    s.SelectPen(2, Black);
    s.Ellipse(C - r, C - r, C + r, C + r);
    s.ReleasePen();
    s.SelectBrush(Red);
    s.FloodFillBorder(C, C, Black);
    s.ReleaseBrush();
    ASSERT_EQ(s.PixelAt(0, 0), Green) << "radius " << r;
    ASSERT_EQ(s.PixelAt(C - r - 1, C), Green) << "radius " << r;
    ASSERT_EQ(s.PixelAt(C, C + r + 1), Green) << "radius " << r;
    // The extreme pixels of the box's midlines belong to the outline.
    ASSERT_EQ(s.PixelAt(C - r, C), Black) << "radius " << r;
    ASSERT_EQ(s.PixelAt(C, C + r), Black) << "radius " << r;
    if (r >= 3) {
      ASSERT_EQ(s.PixelAt(C, C), Red) << "radius " << r;
    }
  }
}

// The same for every box up to 100 x 100, odd and even sizes, thin to thick
// pens; every pixel outside the box is checked.
TEST(Surface, EllipseOutlinesAreClosedForEveryBoxShape) {
  constexpr int Size = 104;
  Surface s(Size, Size);
  for (const int pen : {1, 2, 5}) {
    for (int w = 1; w <= 100; w += (w < 20 ? 1 : 7)) {
      for (int h = 1; h <= 100; h += (h < 20 ? 1 : 5)) {
        const int left = 2, top = 2, right = left + w - 1, bottom = top + h - 1;
        s.Clear();
        s.SelectPen(pen, Black);
        s.SelectBrush(White);
        s.Ellipse(left, top, right, bottom);
        s.ReleasePen();
        s.SelectBrush(Red);
        s.FloodFillBorder((left + right) / 2, (top + bottom) / 2, Black);
        s.ReleaseBrush();
        for (int y = 0; y < Size; ++y) {
          for (int x = 0; x < Size; ++x) {
            if (x >= left && x <= right && y >= top && y <= bottom) continue;
            ASSERT_EQ(s.PixelAt(x, y), Green) << pen << " " << w << "x" << h;
          }
        }
        EXPECT_EQ(CountOf(s, White), 0) << pen << " " << w << "x" << h;  // all interior reached
      }
    }
  }
}

TEST(Surface, EllipseIsSymmetricAboutItsCentre) {
  Surface s(61, 41);
  s.SelectPen(2, Black);
  s.SelectBrush(White);
  s.Ellipse(5, 5, 55, 35);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 61; ++x) {
      ASSERT_EQ(s.PixelAt(x, y), s.PixelAt(60 - x, y)) << x << "," << y;
      ASSERT_EQ(s.PixelAt(x, y), s.PixelAt(x, 40 - y)) << x << "," << y;
    }
  // The box's midline ends, and nothing beyond.
  EXPECT_EQ(s.PixelAt(5, 20), Black);
  EXPECT_EQ(s.PixelAt(6, 20), Black);
  EXPECT_EQ(s.PixelAt(7, 20), White);
  EXPECT_EQ(s.PixelAt(4, 20), Green);
  EXPECT_EQ(s.PixelAt(30, 5), Black);
  EXPECT_EQ(s.PixelAt(30, 4), Green);
}

TEST(Surface, ShapesAreClippedToTheImage) {
  Surface s(30, 30);
  s.SelectPen(2, Black);
  s.SelectBrush(White);
  s.Ellipse(-40, -40, 20, 20);
  s.Rectangle(25, 25, 100, 100);
  s.Ellipse(5, 5, -5, -5);
  s.MoveTo(-100, 15);
  s.LineTo(100, 15);
  s.ReleasePen();
  s.SelectPen(5, Black);
  s.MoveTo(-100, 5);
  s.LineTo(100, 5);
  EXPECT_EQ(s.PixelAt(26, 27), Black);  // the rectangle's outline band
  EXPECT_EQ(s.PixelAt(27, 28), White);  // and its interior
  EXPECT_EQ(s.PixelAt(0, 15), Black);   // the thin line
  EXPECT_EQ(s.PixelAt(29, 15), Black);
  EXPECT_TRUE(AllOf(s, 0, 3, 29, 7, Black));  // the thick line
  EXPECT_EQ(s.PixelAt(25, 9), Green);
}

TEST(Surface, ThinLinesIncludeTheStartAndExcludeTheEndPoint) {
  struct Case {
    int width, x0, y0, x1, y1;
    std::vector<std::pair<int, int>> painted;
  };
  const std::vector<Case> cases = {
      {1, 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {0, 6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {1, 3, 0, 3, 4, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
      {1, 3, 4, 3, 0, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
      {1, 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {1, 1, 1, 7, 3, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}}},
      {1, 6, 6, 4, 0, {{6, 6}, {6, 5}, {5, 4}, {5, 3}, {5, 2}, {4, 1}}},
      {1, 4, 4, 4, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    Surface s(8, 8);
    s.SelectPen(c.width, Black);
    s.MoveTo(c.x0, c.y0);
    s.LineTo(c.x1, c.y1);
    for (const auto& [x, y] : c.painted) EXPECT_EQ(s.PixelAt(x, y), Black) << x << "," << y;
    EXPECT_EQ(CountOf(s, Black), static_cast<int>(c.painted.size()));
  }
}

TEST(Surface, AFullHeightVerticalLineCoversEveryRow) {
  constexpr int H = 50;
  Surface s(4, H);
  s.SelectPen(1, Blue);
  s.MoveTo(2, 0);
  s.LineTo(2, H);
  EXPECT_TRUE(AllOf(s, 2, 0, 2, H - 1, Blue));
  EXPECT_EQ(CountOf(s, Blue), H);
  // The current position moved to the end: the next line starts there.
  s.LineTo(0, H);
  EXPECT_EQ(CountOf(s, Blue), H);  // (2,H) and (1,H) are off the image
  s.MoveTo(0, 10);
  s.LineTo(3, 10);
  s.LineTo(3, 13);
  EXPECT_TRUE(AllOf(s, 0, 10, 2, 10, Blue));
  EXPECT_TRUE(AllOf(s, 3, 10, 3, 12, Blue));
  EXPECT_EQ(s.PixelAt(3, 13), Green);
}

// A wide pen covers the pixels within half its width of the segment.
TEST(Surface, ThickLinesCoverTheCapsuleAroundTheirPath) {
  struct Case {
    int x0, y0, x1, y1;
  };
  for (const Case c : {Case{10, 20, 50, 20}, Case{30, 5, 30, 45}, Case{10, 10, 45, 45},
                       Case{50, 8, 12, 30}, Case{25, 25, 25, 25}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    Surface s(60, 60);
    s.SelectPen(5, Magenta);
    s.MoveTo(c.x0, c.y0);
    s.LineTo(c.x1, c.y1);
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0, len2 = dx * dx + dy * dy;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) {
        double t = len2 == 0 ? 0 : ((x - c.x0) * dx + (y - c.y0) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (c.x0 + t * dx), ey = y - (c.y0 + t * dy);
        const double d2 = ex * ex + ey * ey;
        if (d2 <= 2.5 * 2.5 - 1e-6) {
          EXPECT_EQ(s.PixelAt(x, y), Magenta) << x << "," << y;
        }
        if (d2 >= 2.5 * 2.5 + 1e-6) {
          EXPECT_EQ(s.PixelAt(x, y), Green) << x << "," << y;
        }
      }
    }
  }
}

// Flood-fill cases drawn as pictures: '#' border (black), '.' and 'o' open
// white, 'b' open blue, 'r' open red (the brush colour), 'S' the start.
// Every pixel marked 'o', 'b', 'r' or 'S' must end red; '.' must stay white,
// '#' black.
struct FillCase {
  const char* name;
  std::vector<std::string> picture;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

class SurfaceFloodFill : public testing::TestWithParam<FillCase> {};

TEST_P(SurfaceFloodFill, PaintsExactlyTheConnectedRegion) {
  const auto& picture = GetParam().picture;
  const int h = static_cast<int>(picture.size());
  const int w = static_cast<int>(picture[0].size());
  for (const auto& line : picture) ASSERT_EQ(static_cast<int>(line.size()), w) << line;
  Surface s(w, h);
  int sx = -1, sy = -1;
  auto colourOf = [](char ch) {
    switch (ch) {
      case '#':
        return Black;
      case 'b':
        return Blue;
      case 'r':
        return Red;
      default:
        return White;
    }
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char ch = picture[y][x];
      if (ch == 'S') sx = x, sy = y;
      s.SelectPen(1, colourOf(ch));
      s.MoveTo(x, y);
      s.LineTo(x + 1, y);
    }
  }
  s.ReleasePen();
  ASSERT_GE(sx, 0);
  s.SelectBrush(Red);
  s.FloodFillBorder(sx, sy, Black);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char ch = picture[y][x];
      const Colour want = ch == '#' ? Black : ch == '.' ? White : Red;
      EXPECT_EQ(s.PixelAt(x, y), want) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Regions, SurfaceFloodFill,
    testing::Values(
        FillCase{"Box", {"#######", "#ooooo#", "#ooSoo#", "#ooooo#", "#######", "......."}},
        FillCase{"ReachesTheImageEdges", {"oooo#..", "oSoo#..", "oooo###", "ooooooo"}},
        FillCase{
            "Comb",
            {"##########", "#oSooooooo", "#o#o#o#o#o", "#o#o#o#o#o", "#o#o#o#o#o", "##########"}},
        FillCase{"Spiral",
                 {"###########", "#ooooooooo#", "#########o#", "#ooooooo#o#", "#o#####o#o#",
                  "#o#ooS#o#o#", "#o#o###o#o#", "#o#ooooo#o#", "#o#######o#", "#ooooooooo#",
                  "###########"}},
        // Arms that fill only by turning down and up again.
        FillCase{"Serpentine",
                 {"#########", "#S#ooo#o#", "#o#o#o#o#", "#o#o#o#o#", "#ooo#ooo#", "#########"}},
        // A diagonal step does not connect: the fill spreads to 4 neighbours.
        FillCase{"DiagonalDoesNotConnect", {"oo#...", "oS#...", "##....", "......"}},
        // Other colours and the brush colour itself are open and passed through.
        FillCase{"PassesThroughOtherColours",
                 {"#########", "#Sbrrrbo#", "#####r###", "#ooboroo#", "#########"}},
        FillCase{"StartOnTheBorderPaintsNothing", {"....", ".#..", "#S#.", ".#.."}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(Surface, FloodFillFromTheBorderColourPaintsNothing) {
  Surface s(10, 10);
  s.SelectBrush(Red);
  s.FloodFillBorder(4, 4, Green);  // the start pixel is the border colour
  EXPECT_EQ(CountOf(s, Green), 100);
}

TEST(Surface, FloodFillOffTheImageOrWithoutBrushPaintsNothing) {
  Surface s(10, 10);
  s.FloodFillBorder(4, 4, Black);  // no brush
  s.SelectBrush(Red);
  s.FloodFillBorder(-1, 4, Black);
  s.FloodFillBorder(4, 10, Black);
  s.FloodFillBorder(10, 0, Black);
  EXPECT_EQ(CountOf(s, Green), 100);
  s.ReleaseBrush();
  EXPECT_FALSE(s.HasBrush());
  s.FloodFillBorder(4, 4, Black);
  EXPECT_EQ(CountOf(s, Green), 100);
}

TEST(Surface, FloodFillInTheBorderColourStops) {
  Surface s(20, 20);
  s.SelectPen(1, Black);
  s.Rectangle(2, 2, 12, 12);
  s.ReleasePen();
  s.SelectBrush(Black);
  s.FloodFillBorder(6, 6, Black);
  EXPECT_TRUE(AllOf(s, 2, 2, 12, 12, Black));
  EXPECT_EQ(CountOf(s, Black), 11 * 11);
}

TEST(Surface, FloodFillCoversAFullUltraHdImage) {
  Surface s(3840, 2160);
  s.SelectBrush(Red);
  s.FloodFillBorder(1920, 1080, Black);
  EXPECT_EQ(CountOf(s, Red), 3840 * 2160);
  // Again through the brush colour itself, and back into green from a corner.
  s.FloodFillBorder(0, 0, Black);
  EXPECT_EQ(CountOf(s, Red), 3840 * 2160);
  s.SelectBrush(Green);
  s.FloodFillBorder(3839, 2159, Black);
  EXPECT_EQ(CountOf(s, Green), 3840 * 2160);
}
