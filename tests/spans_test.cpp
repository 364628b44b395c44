// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Both twins of the pixel fills, whichever the surface draws with, against
// the plain definition of each operation: every length up to past the widest
// step of the SSE2 loops (and past the streaming threshold for the fill), at
// every alignment of the row, with the one pixel that stops the search at
// every place. The surface tests run only the twin the build chose.

#include "view/spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace view;

namespace {

constexpr QRgb Border = 0xFF000000;
constexpr QRgb Paint = 0xFF0000FF;
constexpr QRgb Other = 0xFFFFFFFF;
constexpr QRgb Guard = 0xFF123456;
// Room on both sides of a row, so that a write outside it shows.
constexpr std::size_t Margin = 8;

// A row of n pixels whose first pixel lies `alignment` pixels past a 16-byte
// boundary, inside a buffer of guard pixels.
class Row {
 public:
  Row(int32_t n, int32_t alignment)
      : n_(static_cast<std::size_t>(n)), buffer_(n_ + 3 * Margin, Guard) {
    const auto address = reinterpret_cast<std::uintptr_t>(buffer_.data() + Margin);
    const auto skew = static_cast<int32_t>((address / sizeof(QRgb)) % 4);
    start_ = Margin + static_cast<std::size_t>((alignment - skew + 4) % 4);
  }
  QRgb* Pixels() { return buffer_.data() + start_; }
  // The row with `Margin` pixels on either side.
  std::vector<QRgb> Around() const {
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ - Margin);
    return {first, first + static_cast<std::ptrdiff_t>(n_ + 2 * Margin)};
  }

 private:
  std::size_t n_;
  std::vector<QRgb> buffer_;
  std::size_t start_ = 0;
};

// What Around() shows of a row holding `pixels`.
std::vector<QRgb> WithMargins(const std::vector<QRgb>& pixels) {
  std::vector<QRgb> around(Margin, Guard);
  around.insert(around.end(), pixels.begin(), pixels.end());
  around.insert(around.end(), Margin, Guard);
  return around;
}

// The twins in one table, so that each runs every case.
struct Twin {
  std::string name;
  void (*fill)(QRgb*, int32_t, QRgb);
  int32_t (*fillToBorder)(QRgb*, int32_t, int32_t, QRgb, QRgb);
  int32_t (*findOther)(const QRgb*, int32_t, int32_t, QRgb);
  int32_t (*findBorderBackward)(const QRgb*, int32_t, int32_t, QRgb);
};

template <typename T>
Twin TwinOf(std::string name) {
  return {std::move(name), &T::Fill, &T::FillToBorder, &T::FindOther, &T::FindBorderBackward};
}

std::vector<Twin> Twins() {
  std::vector<Twin> twins{TwinOf<ScalarSpans>("scalar")};
#if defined(__SSE2__)
  twins.push_back(TwinOf<Sse2Spans>("sse2"));
#endif
  return twins;
}

// The lengths of the searches: every one to past a 16-pixel step and its
// 4-pixel tail, twice over.
constexpr int32_t SearchLengths = 40;

}  // namespace

TEST(Spans, EveryTwinFillsExactlyTheSpan) {
  std::vector<int32_t> lengths;
  for (int32_t n = 0; n <= 40; ++n) lengths.push_back(n);
  // Around the length where long spans bypass the cache.
  for (int32_t n = 2040; n <= 2072; ++n) lengths.push_back(n);
  for (const Twin& twin : Twins()) {
    for (const int32_t n : lengths) {
      for (int32_t alignment = 0; alignment < 4; ++alignment) {
        Row row(n, alignment);
        twin.fill(row.Pixels(), n, Paint);
        ASSERT_EQ(row.Around(), WithMargins(std::vector<QRgb>(static_cast<std::size_t>(n), Paint)))
            << twin.name << ": " << n << " pixels at alignment " << alignment;
      }
    }
  }
}

// A row of `Other` with a border pixel at `at` (none when at < 0): the fill
// stops there, having painted everything before it and nothing past it; where
// part of the row already has the paint colour it reads the same.
TEST(Spans, EveryTwinFillsUpToTheFirstBorderPixel) {
  for (const Twin& twin : Twins()) {
    for (int32_t n = 0; n <= SearchLengths; ++n) {
      for (int32_t alignment = 0; alignment < 4; ++alignment) {
        for (int32_t at = -1; at < n; ++at) {
          for (const bool partlyPainted : {false, true}) {
            Row row(n, alignment);
            std::vector<QRgb> expected;
            for (int32_t i = 0; i < n; ++i) {
              const QRgb before = i == at ? Border : partlyPainted && i % 24 < 16 ? Paint : Other;
              row.Pixels()[i] = before;
              expected.push_back(before);
            }
            const int32_t stop = at < 0 ? n : at;
            std::fill_n(expected.begin(), stop, Paint);
            const int32_t found = twin.fillToBorder(row.Pixels(), 0, n - 1, Border, Paint);
            ASSERT_EQ(found, stop) << twin.name << ": " << n << " pixels, border at " << at
                                   << ", alignment " << alignment;
            ASSERT_EQ(row.Around(), WithMargins(expected))
                << twin.name << ": " << n << " pixels, border at " << at << ", alignment "
                << alignment << (partlyPainted ? ", partly painted" : "");
          }
        }
      }
    }
  }
}

// The searches over a part from..to of a row, found or not, and within that
// part only: a row of one colour with the pixel sought at `at`, and a second
// one just outside the part on either side that must not be found.
TEST(Spans, EveryTwinFindsThePixelSoughtWithinThePart) {
  for (const Twin& twin : Twins()) {
    for (int32_t n = 0; n <= SearchLengths; ++n) {
      for (int32_t alignment = 0; alignment < 4; ++alignment) {
        // The part is pixels 1..n of a row of n + 2.
        const int32_t from = 1;
        const int32_t to = n;
        for (int32_t at = from - 1; at <= to; ++at) {
          const bool inside = at >= from;
          Row borders(n + 2, alignment);
          std::fill_n(borders.Pixels(), n + 2, Border);
          borders.Pixels()[0] = Other;
          borders.Pixels()[n + 1] = Other;
          if (inside) borders.Pixels()[at] = Other;
          EXPECT_EQ(twin.findOther(borders.Pixels(), from, to, Border), inside ? at : to + 1)
              << twin.name << ": other pixel at " << at << " of 1.." << n << ", alignment "
              << alignment;

          Row others(n + 2, alignment);
          std::fill_n(others.Pixels(), n + 2, Other);
          others.Pixels()[0] = Border;
          others.Pixels()[n + 1] = Border;
          if (inside) others.Pixels()[at] = Border;
          EXPECT_EQ(twin.findBorderBackward(others.Pixels(), to, from, Border),
                    inside ? at : from - 1)
              << twin.name << ": border at " << at << " of 1.." << n << ", alignment " << alignment;
        }
      }
    }
  }
}

// Of several pixels sought, the search forward finds the first and the one
// backward the last, also when they share a group of four.
TEST(Spans, EveryTwinFindsTheNearestOfSeveral) {
  for (const Twin& twin : Twins()) {
    for (int32_t first = 0; first < SearchLengths; ++first) {
      for (int32_t gap = 1; first + gap < SearchLengths; ++gap) {
        const int32_t second = first + gap;
        Row borders(SearchLengths, 0);
        std::fill_n(borders.Pixels(), SearchLengths, Border);
        borders.Pixels()[first] = Other;
        borders.Pixels()[second] = Other;
        EXPECT_EQ(twin.findOther(borders.Pixels(), 0, SearchLengths - 1, Border), first)
            << twin.name << ": others at " << first << " and " << second;

        Row others(SearchLengths, 0);
        std::fill_n(others.Pixels(), SearchLengths, Other);
        others.Pixels()[first] = Border;
        others.Pixels()[second] = Border;
        EXPECT_EQ(twin.findBorderBackward(others.Pixels(), SearchLengths - 1, 0, Border), second)
            << twin.name << ": borders at " << first << " and " << second;
        EXPECT_EQ(twin.fillToBorder(others.Pixels(), 0, SearchLengths - 1, Border, Paint), first)
            << twin.name << ": borders at " << first << " and " << second;
      }
    }
  }
}
