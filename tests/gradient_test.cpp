// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using about::DrawPenLine;
using about::LeftToRight;
using about::PaintGradient;
using about::ScaleUnit;
using about::TopToBottom;
using view::Colour;

constexpr Colour Untouched = view::Green;  // a new surface's background

constexpr Colour Rgb(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

// A window on an image: sizes in the current unit, and a log of what the
// painter did to it beyond drawing.
class ImageTarget : public about::GradientTarget {
 public:
  ImageTarget(int width, int height, ScaleUnit unit = ScaleUnit::Twips)
      : surface(width, height), unit_(unit) {}

  ScaleUnit ScaleMode() const override { return unit_; }
  void SetScaleMode(ScaleUnit unit) override {
    unit_ = unit;
    log.push_back(unit == ScaleUnit::Pixels ? "pixels" : "twips");
  }
  float ScaleWidth() const override { return InUnit(surface.InnerWidth()); }
  float ScaleHeight() const override { return InUnit(surface.InnerHeight()); }
  view::Surface& DrawingSurface() override {
    ++surfaceRequests;
    return surface;
  }
  void Refresh() override { log.push_back("refresh after " + std::to_string(surfaceRequests)); }

  // The colour of every pixel of column x, or -1 when the column is not uniform.
  Colour ColumnColour(int x) const { return Uniform(x, 0, 0, 1); }
  Colour RowColour(int y) const { return Uniform(0, y, 1, 0); }

  view::Surface surface;
  std::vector<std::string> log;
  int surfaceRequests = 0;

 private:
  ScaleUnit unit_;

  float InUnit(float pixels) const {
    return unit_ == ScaleUnit::Twips ? pixels * about::TwipsPerPixel : pixels;
  }
  Colour Uniform(int x, int y, int dx, int dy) const {
    const Colour first = surface.PixelAt(x, y);
    for (; x < surface.Width() && y < surface.Height(); x += dx, y += dy) {
      if (surface.PixelAt(x, y) != first) return -1;
    }
    return first;
  }
};

bool AllPixels(const view::Surface& surface, Colour colour) {
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.PixelAt(x, y) != colour) return false;
    }
  }
  return true;
}

// The About window's background stops.
constexpr std::array<int32_t, 6> AboutStops{0x80FF,   0x1D3878, 0x7D3131,
                                            0x7D3131, 0x7D3131, 0x7D3131};

TEST(DrawPenLine, PaintsUpToButNotIncludingTheEndPointAndReleasesItsPen) {
  view::Surface surface(8, 8);
  DrawPenLine(surface, 2, 1, 2, 6, 0, Rgb(1, 2, 3));
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(surface.PixelAt(2, y), y >= 1 && y <= 5 ? Rgb(1, 2, 3) : Untouched) << "y " << y;
    // Width 0 is the thinnest line: one pixel wide.
    EXPECT_EQ(surface.PixelAt(1, y), Untouched);
    EXPECT_EQ(surface.PixelAt(3, y), Untouched);
  }
  // No pen is left current on the surface.
  surface.MoveTo(0, 7);
  surface.LineTo(7, 7);
  EXPECT_EQ(surface.PixelAt(0, 7), Untouched);
}

TEST(PaintGradient, AboutBackgroundLineByLine) {
  ImageTarget target(403, 244);
  PaintGradient(target, AboutStops, LeftToRight);

  EXPECT_EQ(target.ColumnColour(0), Rgb(253, 127, 0));
  EXPECT_EQ(target.ColumnColour(79), Rgb(121, 56, 28));
  EXPECT_EQ(target.ColumnColour(80), Rgb(120, 56, 29));
  for (int x = 160; x < 403; ++x) {
    ASSERT_EQ(target.ColumnColour(x), Rgb(49, 49, 125)) << "line " << x;
  }
  // Every line is a full column in one colour; orange fades to brown and
  // blue in between.
  for (int x = 1; x < 160; ++x) {
    const Colour colour = target.ColumnColour(x);
    ASSERT_NE(colour, -1) << "line " << x;
    EXPECT_LE(colour & 0xFF, target.ColumnColour(x - 1) & 0xFF) << "red rises at line " << x;
  }
  // Each line asked for the surface afresh; then one refresh and the unit
  // set back.
  EXPECT_EQ(target.log, (std::vector<std::string>{"pixels", "refresh after 403", "twips"}));
}

// Red alternates up and down between six stops, one step of 200 / 80.6 a
// line, so every line shows which segment it is in: the index advances at
// 80, 161, 241 and 322, and line 402, past the last segment, repeats 401.
TEST(PaintGradient, SegmentIndexAdvancesOncePerSegmentAndStopsAfterTheLast) {
  const std::array<int32_t, 6> stops{20, 220, 20, 220, 20, 220};
  ImageTarget target(403, 10);
  PaintGradient(target, stops, LeftToRight);

  auto segment = [](int v) { return v < 80 ? 1 : v < 161 ? 2 : v < 241 ? 3 : v < 322 ? 4 : 5; };
  EXPECT_EQ(target.ColumnColour(0), Rgb(22, 0, 0));
  for (int v = 1; v <= 401; ++v) {
    const int step = (target.ColumnColour(v) & 0xFF) - (target.ColumnColour(v - 1) & 0xFF);
    if (segment(v) % 2 == 1) {
      ASSERT_GT(step, 0) << "line " << v;
    } else {
      ASSERT_LT(step, 0) << "line " << v;
    }
  }
  EXPECT_EQ(target.ColumnColour(402), target.ColumnColour(401));
}

// Three pixels for five segments: the index falls behind the position,
// becoming 2, 3 and 4 on the three lines, and stops 5 and 6 are never reached.
TEST(PaintGradient, SegmentsShorterThanAPixel) {
  // Per-line steps of 10, 20, 30, 40 and 50 in red in segments 1 to 5.
  const std::array<int32_t, 6> stops{0, 6, 18, 36, 60, 200};
  ImageTarget target(3, 4);
  PaintGradient(target, stops, LeftToRight);
  EXPECT_EQ(target.ColumnColour(0), Rgb(20, 0, 0));
  EXPECT_EQ(target.ColumnColour(1), Rgb(50, 0, 0));
  EXPECT_EQ(target.ColumnColour(2), Rgb(90, 0, 0));
}

TEST(PaintGradient, TopToBottomDrawsRows) {
  const std::array<int32_t, 2> stops{Rgb(0, 0, 0), Rgb(0, 250, 0)};
  ImageTarget target(7, 50);
  PaintGradient(target, stops, TopToBottom);
  // 250 / 50 = 5 a line, taken once before the first line.
  for (int y = 0; y < 50; ++y) {
    ASSERT_EQ(target.RowColour(y), Rgb(0, 5 * (y + 1), 0)) << "row " << y;
  }
  EXPECT_EQ(target.surfaceRequests, 50);
}

struct FillCase {
  const char* name;
  std::vector<int32_t> colours;
  int32_t direction;
  Colour expected;
  int lines;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

class FillsTheWholeArea : public testing::TestWithParam<FillCase> {};

TEST_P(FillsTheWholeArea, InOneColour) {
  const FillCase& c = GetParam();
  ImageTarget target(403, 244);
  PaintGradient(target, c.colours, c.direction);
  EXPECT_TRUE(AllPixels(target.surface, c.expected));
  EXPECT_EQ(target.surfaceRequests, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    PaintGradient, FillsTheWholeArea,
    testing::Values(
        FillCase{"OneColourLeftToRight", {0x123456}, LeftToRight, 0x123456, 403},
        FillCase{"OneColourTopToBottom", {0x123456}, TopToBottom, 0x123456, 244},
        FillCase{"TwoEqualLeftToRight", {0x654321, 0x654321}, LeftToRight, 0x654321, 403},
        FillCase{"TwoEqualTopToBottom", {0x654321, 0x654321}, TopToBottom, 0x654321, 244},
        // Alone, a colour goes to the pen as it is: the surface
        // shows its low three bytes.
        FillCase{"OneColourWithTopBitSet",
                 {static_cast<int32_t>(0x800000FFu)},
                 LeftToRight,
                 Rgb(255, 0, 0),
                 403},
        // Split into channels, the same colour has red -1, held at 0.
        FillCase{"TwoColoursWithTopBitSet",
                 {static_cast<int32_t>(0x800000FFu), static_cast<int32_t>(0x800000FFu)},
                 LeftToRight,
                 Rgb(0, 0, 0),
                 403}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Red of the middle stop splits to -1: the running value is held at 0 and the
// held value, not -1, is what the next segment adds to.
TEST(PaintGradient, NegativeChannelsAreClampedIntoTheRunningValue) {
  const std::array<int32_t, 3> stops{0, static_cast<int32_t>(0x800000FFu), 0xFF};
  ImageTarget target(4, 2);
  PaintGradient(target, stops, LeftToRight);
  EXPECT_EQ(target.ColumnColour(0), Rgb(0, 0, 0));
  EXPECT_EQ(target.ColumnColour(1), Rgb(0, 0, 0));
  EXPECT_EQ(target.ColumnColour(2), Rgb(128, 0, 0));
  EXPECT_EQ(target.ColumnColour(3), Rgb(255, 0, 0));
}

TEST(PaintGradient, ColoursWithTheTopByteSetSplitWithSignedRemainders) {
  // -1 splits to red -1, green -1, blue 255; the first step lands at a
  // tenth of the way to the second stop.
  const std::array<int32_t, 2> stops{-1, Rgb(255, 255, 255)};
  ImageTarget target(10, 1);
  PaintGradient(target, stops, LeftToRight);
  EXPECT_EQ(target.ColumnColour(0), Rgb(24, 24, 255));
}

struct NoDrawCase {
  const char* name;
  std::vector<int32_t> colours;
  int32_t direction;
  ScaleUnit startUnit;
};

void PrintTo(const NoDrawCase& c, std::ostream* os) {
  *os << c.name;
}

class OtherDirections : public testing::TestWithParam<NoDrawCase> {};

TEST_P(OtherDirections, DrawNothingButSwitchTheUnitAndRefresh) {
  const NoDrawCase& c = GetParam();
  ImageTarget target(20, 10, c.startUnit);
  PaintGradient(target, c.colours, c.direction);
  EXPECT_TRUE(AllPixels(target.surface, Untouched));
  const std::string back = c.startUnit == ScaleUnit::Pixels ? "pixels" : "twips";
  EXPECT_EQ(target.log, (std::vector<std::string>{"pixels", "refresh after 0", back}));
  EXPECT_EQ(target.ScaleMode(), c.startUnit);
}

INSTANTIATE_TEST_SUITE_P(
    PaintGradient, OtherDirections,
    testing::Values(NoDrawCase{"OneColourDirection0", {0x123456}, 0, ScaleUnit::Twips},
                    NoDrawCase{"OneColourDirection3", {0x123456}, 3, ScaleUnit::Twips},
                    NoDrawCase{"ThreeColoursDirection0", {1, 2, 3}, 0, ScaleUnit::Twips},
                    NoDrawCase{"ThreeColoursDirection3FromPixels", {1, 2, 3}, 3, ScaleUnit::Pixels},
                    NoDrawCase{"ThreeColoursDirectionMinus2", {1, 2, 3}, -2, ScaleUnit::Twips}),
    [](const testing::TestParamInfo<NoDrawCase>& info) { return info.param.name; });

TEST(PaintGradient, UnitIsRestoredToWhatItWas) {
  ImageTarget target(5, 5, ScaleUnit::Pixels);
  PaintGradient(target, AboutStops, LeftToRight);
  EXPECT_EQ(target.log, (std::vector<std::string>{"pixels", "refresh after 5", "pixels"}));
}

TEST(PaintGradient, EmptyListLeavesTheTargetUntouched) {
  ImageTarget target(20, 10);
  for (const int32_t direction : {LeftToRight, TopToBottom}) {
    PaintGradient(target, {}, direction);
  }
  EXPECT_TRUE(AllPixels(target.surface, Untouched));
  EXPECT_TRUE(target.log.empty());
  EXPECT_EQ(target.surfaceRequests, 0);
  EXPECT_EQ(target.ScaleMode(), ScaleUnit::Twips);
}

TEST(PaintGradient, EmptyAreaDrawsNothingButStillRefreshes) {
  ImageTarget target(0, 10);
  PaintGradient(target, AboutStops, LeftToRight);
  EXPECT_EQ(target.log, (std::vector<std::string>{"pixels", "refresh after 0", "twips"}));
}

// The list's first entry is stop 1 wherever the list sits in memory: a list
// taken from the middle of a larger array paints like the same list on its
// own, and the neighbouring entries are never read.
TEST(PaintGradient, ListTakenFromInsideALargerArrayPaintsTheSame) {
  const std::vector<int32_t> own{0x80FF, 0x1D3878, 0x00FF00, 0x7D3131, 0xFF, 0xFFFFFF};
  std::array<int32_t, 8> larger{0x123456};
  std::copy(own.begin(), own.end(), larger.begin() + 1);
  larger.back() = 0x654321;

  ImageTarget fromOwn(403, 3);
  PaintGradient(fromOwn, own, LeftToRight);
  ImageTarget fromInside(403, 3);
  PaintGradient(fromInside, std::span<const int32_t>(larger).subspan(1, 6), LeftToRight);
  EXPECT_EQ(fromInside.surface.Image(), fromOwn.surface.Image());
}

}  // namespace
