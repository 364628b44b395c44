// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/gradient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace about {
namespace {

// Nearest integer, ties to even, held to the range of the type. Positions
// beyond 16 bits are not meaningful for a window; holding them keeps the
// line loops finite.
template <typename Int>
Int RoundTo(double value) {
  constexpr double lo = std::numeric_limits<Int>::min();
  constexpr double hi = std::numeric_limits<Int>::max();
  return static_cast<Int>(std::clamp(std::nearbyint(value), lo, hi));
}

// One colour's channels. With the top byte set, red and green can come out
// negative: the remainders keep the dividend's sign.
struct Channels {
  float red;
  float green;
  float blue;
};

Channels Split(int32_t c) {
  const int32_t red = c % 256;
  const int32_t green = ((c & ~int32_t{0xFF}) / 256) % 256;
  const int32_t blue = (c & 0x00FF0000) / 65536;
  return {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
}

// Stores a double-precision result in single precision.
float Store(double value) {
  return static_cast<float>(value);
}

float Clamp(float channel) {
  if (channel < 0.0f) channel = 0.0f;
  if (channel > 255.0f) channel = 255.0f;
  return channel;
}

int16_t Floor16(float channel) {
  return RoundTo<int16_t>(std::floor(static_cast<double>(channel)));
}

// Draws line v across the target: vertical for left-to-right, else horizontal.
void DrawLine(GradientTarget& target, int32_t direction, int16_t v, int32_t width32,
              int32_t height32, int32_t penWidth, view::Colour colour) {
  if (direction == LeftToRight) {
    DrawPenLine(target.DrawingSurface(), v, 0, v, height32, penWidth, colour);
  } else {
    DrawPenLine(target.DrawingSurface(), 0, v, width32, v, penWidth, colour);
  }
}

void PaintOneColour(GradientTarget& target, int32_t direction, float w, float h,
                    view::Colour colour) {
  if (direction != LeftToRight && direction != TopToBottom) return;
  const float extent = direction == LeftToRight ? w : h;
  const int16_t last = RoundTo<int16_t>(static_cast<double>(extent) - 1.0);
  const int32_t width32 = RoundTo<int32_t>(w);
  const int32_t height32 = RoundTo<int32_t>(h);
  for (int32_t pos = 0; pos <= last; ++pos) {
    DrawLine(target, direction, static_cast<int16_t>(pos), width32, height32, 0, colour);
  }
}

// Stops are numbered from 1, as are the segments between them: entry 0 of
// every table is unused.
void PaintStops(GradientTarget& target, int32_t direction, float w, float h,
                const std::vector<Channels>& stop, int16_t n) {
  if (direction != LeftToRight && direction != TopToBottom) return;
  const float extent = direction == LeftToRight ? w : h;

  const double segments = static_cast<float>(n - 1);
  const double segmentLength = static_cast<double>(extent) / segments;
  std::vector<Channels> delta(n);
  for (int k = 1; k <= n - 1; ++k) {
    delta[k].red = Store((double{stop[k + 1].red} - stop[k].red) / segmentLength);
    delta[k].green = Store((double{stop[k + 1].green} - stop[k].green) / segmentLength);
    delta[k].blue = Store((double{stop[k + 1].blue} - stop[k].blue) / segmentLength);
  }
  const float L = Store(segmentLength);

  int16_t i = 1;
  float r = stop[1].red;
  float g = stop[1].green;
  float b = stop[1].blue;

  const int16_t last = RoundTo<int16_t>(static_cast<double>(extent) - 1.0);
  const int32_t width32 = RoundTo<int32_t>(w);
  const int32_t height32 = RoundTo<int32_t>(h);
  for (int32_t pos = 0; pos <= last; ++pos) {
    const auto v = static_cast<int16_t>(pos);
    // At most one segment per line, so with segments shorter than a pixel
    // the index falls behind and the last stops are never reached.
    if (static_cast<float>(std::floor(double{L} * i)) <= v) ++i;
    // Past the last segment (rounding at the far edge) the line keeps the
    // colour of the one before.
    if (i <= n - 1) {
      r = Store(double{r} + delta[i].red);
      g = Store(double{g} + delta[i].green);
      b = Store(double{b} + delta[i].blue);
    }
    r = Clamp(r);
    g = Clamp(g);
    b = Clamp(b);
    const view::Colour colour =
        int32_t{Floor16(r)} + 256 * int32_t{Floor16(g)} + 65536 * int32_t{Floor16(b)};
    DrawLine(target, direction, v, width32, height32, 1, colour);
  }
}

}  // namespace

void PaintGradient(GradientTarget& target, std::span<const int32_t> colours, int32_t direction) {
  const auto n =
      static_cast<int16_t>(std::min<size_t>(colours.size(), std::numeric_limits<int16_t>::max()));
  if (n < 1) return;

  std::vector<int32_t> c(n + 1);
  std::copy_n(colours.begin(), n, c.begin() + 1);
  std::vector<Channels> stop(n + 1);
  for (int k = 1; k <= n; ++k) stop[k] = Split(c[k]);

  const ScaleUnit remembered = target.ScaleMode();
  target.SetScaleMode(ScaleUnit::Pixels);
  const float h = target.ScaleHeight();
  const float w = target.ScaleWidth();

  if (n == 1) {
    // A single colour goes to the pen as it is, top byte and all.
    PaintOneColour(target, direction, w, h, c[1]);
  } else {
    PaintStops(target, direction, w, h, stop, n);
  }

  target.Refresh();
  target.SetScaleMode(remembered);
}

void DrawPenLine(view::Surface& surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int32_t width, view::Colour colour) {
  view::ScopedPen pen(surface, width, colour);
  surface.MoveTo(x1, y1);
  surface.LineTo(x2, y2);
}

}  // namespace about
