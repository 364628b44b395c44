// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <new>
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

namespace {

// The plain 4-connected boundary fill, pixel by pixel: what FloodFillBorder
// must paint, and the box of what it reached (empty when nothing).
QRect ReferenceFill(QImage& image, int x, int y, Colour border, Colour brush) {
  const QRgb stop = ToQRgb(border);
  const QRgb paint = ToQRgb(brush);
  if (image.pixel(x, y) == stop) return {};
  std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()));
  std::vector<QPoint> todo{{x, y}};
  seen[static_cast<std::size_t>(y * image.width() + x)] = true;
  QRect reached;
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    image.setPixel(p, paint);
    reached |= QRect(p, QSize(1, 1));
    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + d;
      if (!image.rect().contains(q)) continue;
      const auto i = static_cast<std::size_t>(q.y() * image.width() + q.x());
      if (seen[i] || image.pixel(q) == stop) continue;
      seen[i] = true;
      todo.push_back(q);
    }
  }
  return reached;
}

// Random drawing on a small surface: shapes in a few colours (so outlines,
// interiors and borders often coincide), partly off the image, often over or
// against an earlier shape's edge, and fills started inside earlier shapes,
// mostly bounded by the colour of their outline.
class RandomScene {
 public:
  explicit RandomScene(unsigned seed) : state_(seed * 2654435761u + 1) {}

  int Below(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 8) % static_cast<unsigned>(n));
  }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  Colour AnyColour() {
    constexpr Colour Palette[] = {Black, White, Blue, Green, Red};
    return Palette[Below(5)];
  }
  void ChooseObjects(Surface& s) {
    pen_ = AnyColour();
    if (Below(4) != 0) {
      s.SelectPen(Below(4), pen_);
    } else {
      s.ReleasePen();
    }
    if (Below(4) != 0) {
      s.SelectBrush(AnyColour());
    } else {
      s.ReleaseBrush();
    }
  }
  void DrawShape(Surface& s) {
    int left = Between(-4, s.Width() + 1);
    int top = Between(-4, s.Height() + 1);
    if (!drawn_.empty() && Below(3) != 0) {
      const QRect other = Earlier().box;
      left = Between(other.left() - 3, other.right());
      top = Between(other.top() - 3, other.bottom());
      switch (Below(4)) {  // on one of its edges
        case 0:
          left = other.right();
          break;
        case 1:
          top = other.bottom();
          break;
        default:
          break;
      }
    }
    QRect box(QPoint(left, top), QSize(Between(1, 16), Between(1, 16)));
    if (!drawn_.empty() && Below(4) == 0) {  // ending on the left or top edge of one
      const QRect other = Earlier().box;
      box.moveBottomRight(QPoint(other.left(), other.top()));
    }
    if (Below(2) == 0) {
      s.Rectangle(box.right(), box.bottom(), box.left(), box.top());
    } else {
      s.Ellipse(box.left(), box.top(), box.right(), box.bottom());
    }
    drawn_.push_back({box, pen_});
  }
  void DrawLine(Surface& s) {
    if (!drawn_.empty() && Below(2) == 0) {  // along an edge of a shape
      const QRect other = Earlier().box;
      const int y = Below(2) == 0 ? other.top() : other.bottom();
      s.MoveTo(other.left() - 1, y);
      s.LineTo(other.right() + 1, y);
      return;
    }
    s.MoveTo(Between(-3, s.Width() + 3), Between(-3, s.Height() + 3));
    s.LineTo(Between(-3, s.Width() + 3), Between(-3, s.Height() + 3));
  }
  // A start point on the image, mostly inside an earlier shape, and the
  // border of a fill from it.
  std::pair<QPoint, Colour> FillStart(const Surface& s) {
    if (drawn_.empty() || Below(4) == 0) {
      return {{Below(s.Width()), Below(s.Height())}, AnyColour()};
    }
    const Drawn& shape = Earlier();
    const QRect box = shape.box & QRect(0, 0, s.Width(), s.Height());
    if (box.isEmpty()) return {{Below(s.Width()), Below(s.Height())}, AnyColour()};
    const QPoint p =
        Below(2) == 0 ? box.center()
                      : QPoint(Between(box.left(), box.right()), Between(box.top(), box.bottom()));
    return {p, Below(4) != 0 ? shape.pen : AnyColour()};
  }

 private:
  struct Drawn {
    QRect box;
    Colour pen;
  };
  // Mostly the latest shapes.
  const Drawn& Earlier() {
    const int back = std::min(static_cast<int>(drawn_.size()) - 1, Below(2) == 0 ? 0 : Below(6));
    return drawn_[drawn_.size() - 1 - static_cast<std::size_t>(back)];
  }

  unsigned state_;
  Colour pen_ = Black;
  std::vector<Drawn> drawn_;
};

}  // namespace

// The fill, whatever shortcut it takes, paints exactly what the plain fill
// paints and reports exactly the box it reached.
TEST(Surface, FloodFillMatchesAPlainFillAfterAnyDrawing) {
  for (unsigned seed = 0; seed < 3000; ++seed) {
    SCOPED_TRACE(seed);
    RandomScene scene(seed);
    Surface s(scene.Between(1, 32), scene.Between(1, 32));
    QRect reported;
    s.SetRefreshCallback([&](const QRect& changed) { reported = changed; });
    for (int step = 0; step < 32; ++step) {
      scene.ChooseObjects(s);
      const int what = scene.Below(5);
      if (what < 2) {
        scene.DrawShape(s);
        continue;
      }
      if (what == 2) {
        scene.DrawLine(s);
        continue;
      }
      const auto [start, border] = scene.FillStart(s);
      const int x = start.x();
      const int y = start.y();
      const Colour brush = scene.AnyColour();
      s.SelectBrush(brush);
      QImage expected = s.Image().copy();
      const QRect reached = ReferenceFill(expected, x, y, border, brush);
      s.Refresh();
      s.FloodFillBorder(x, y, border);
      s.Refresh();
      ASSERT_EQ(s.Image(), expected) << "step " << step << " fill at " << x << "," << y;
      ASSERT_EQ(reported, reached) << "step " << step;
    }
  }
}

// A resize and a clear are written into the image only when it is next drawn
// into or read. Drawing the same things on a surface that is read after every
// step (so nothing is ever left pending) gives the same pictures and the same
// refreshed areas. A picture taken from the surface keeps its pixels while the
// surface draws on, also when the surface reuses its memory.
TEST(Surface, PendingResizesAndClearsDrawLikeImmediateOnes) {
  for (unsigned seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    RandomScene scene(seed);
    const int w = scene.Between(0, 24);
    const int h = scene.Between(0, 24);
    Surface lazy(w, h);
    Surface eager(w, h);
    QRect lazyChanged, eagerChanged;
    lazy.SetRefreshCallback([&](const QRect& changed) { lazyChanged = changed; });
    eager.SetRefreshCallback([&](const QRect& changed) { eagerChanged = changed; });
    std::vector<std::pair<QImage, QImage>> taken;  // as shared, and a copy
    for (int step = 0; step < 24; ++step) {
      RandomScene choice(seed * 100 + static_cast<unsigned>(step));
      for (Surface* s : {&lazy, &eager}) {
        RandomScene same = choice;  // both surfaces get the same step
        same.ChooseObjects(*s);
        switch (same.Below(6)) {
          case 0:
            s->Resize(same.Between(0, 24), same.Between(0, 24));
            break;
          case 1:
            s->Clear();
            break;
          case 2:
          case 3:
            same.DrawShape(*s);
            break;
          case 4:
            same.DrawLine(*s);
            break;
          default:
            if (s->Width() > 0 && s->Height() > 0) {
              s->FloodFillBorder(same.Below(s->Width()), same.Below(s->Height()), same.AnyColour());
            }
            break;
        }
      }
      eager.Image();
      lazy.Refresh();
      eager.Refresh();
      ASSERT_EQ(lazyChanged, eagerChanged) << "step " << step;
      if (choice.Below(5) == 0) {
        ASSERT_EQ(lazy.Image(), eager.Image()) << "step " << step;
        taken.emplace_back(lazy.Image(), lazy.Image().copy());
      }
    }
    ASSERT_EQ(lazy.Width(), eager.Width());
    ASSERT_EQ(lazy.Height(), eager.Height());
    EXPECT_EQ(lazy.Image(), eager.Image());
    for (const auto& [shared, copy] : taken) EXPECT_EQ(shared, copy);
  }
}

// A clear or a resize leaves nothing of a shape drawn before that a fill may
// take a shortcut through: a fill started inside it, bounded by its outline,
// paints what the plain fill paints on the image as it now is, whether the
// image was written before the fill or is written by it.
TEST(Surface, AFillAfterAClearOrAResizeFillsWhatTheImageHolds) {
  enum class Change { Clear, Smaller, Larger, Same };
  for (const bool ellipse : {false, true}) {
    for (const Change change : {Change::Clear, Change::Smaller, Change::Larger, Change::Same}) {
      SCOPED_TRACE(testing::Message() << (ellipse ? "ellipse" : "rectangle") << ", change "
                                      << static_cast<int>(change));
      Surface lazy(20, 16);
      Surface eager(20, 16);
      for (Surface* s : {&lazy, &eager}) {
        s->SelectPen(2, Black);
        s->SelectBrush(White);
        if (ellipse) {
          s->Ellipse(2, 2, 13, 11);
        } else {
          s->Rectangle(2, 2, 13, 11);
        }
        switch (change) {
          case Change::Clear:
            s->Clear();
            break;
          case Change::Smaller:
            s->Resize(10, 9);
            break;
          case Change::Larger:
            s->Resize(24, 20);
            break;
          case Change::Same:
            s->Resize(20, 16);
            break;
        }
        s->SelectBrush(Red);
      }
      QImage expected = eager.Image().copy();  // eager: nothing is left pending
      ReferenceFill(expected, 7, 6, Black, Red);
      lazy.FloodFillBorder(7, 6, Black);
      eager.FloodFillBorder(7, 6, Black);
      EXPECT_EQ(lazy.Image(), expected);
      EXPECT_EQ(eager.Image(), expected);
    }
  }
}

// A size whose pixel memory cannot be had (more pixels than memory has bytes)
// throws, and the surface stays as it was: its size, its picture, its drawing.
TEST(Surface, ResizeWithoutMemoryLeavesTheSurfaceAsItWas) {
  for (const bool settled : {true, false}) {
    Surface s(40, 30);
    {
      ScopedBrush brush(s, 0x0000FF);
      s.Rectangle(5, 5, 20, 15);
    }
    if (!settled) s.Resize(50, 35);  // the old picture still waits to be copied
    const int width = s.Width(), height = s.Height();
    EXPECT_THROW(s.Resize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
                 std::bad_alloc)
        << settled;
    EXPECT_EQ(s.Width(), width);
    EXPECT_EQ(s.Height(), height);
    EXPECT_EQ(s.PixelAt(10, 10), 0x0000FF);
    EXPECT_EQ(s.PixelAt(width - 1, height - 1), Green);
    // It goes on drawing and resizing.
    ScopedBrush brush(s, Black);
    s.Rectangle(0, 0, 2, 2);
    EXPECT_EQ(s.PixelAt(1, 1), Black);
    s.Resize(60, 40);
    EXPECT_EQ(s.PixelAt(10, 10), 0x0000FF);
    EXPECT_EQ(s.PixelAt(59, 39), Green);
  }
}
