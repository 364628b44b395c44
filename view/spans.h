// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pixel fills the surface draws with: runs of one colour written into an
// image row, and the searches of a row for a border colour that the flood fill
// runs on.
//
// Each comes as two twins that give the same results. Scalar is plain loops, a
// pixel at a time; Sse2 compares and stores four pixels at a time and bypasses
// the cache on very long runs, which makes the large board fills several times
// faster. Sse2 is built wherever the compiler targets SSE2. Spans is the twin
// the surface draws with: Sse2 when the build chose it (the CMake option
// KZ_SIMD, on by default) and the target has it, Scalar otherwise. Both stay
// built, and the tests hold each to the other.

#include <QImage>
#include <algorithm>
#include <cstdint>

namespace view {

struct ScalarSpans {
  // Writes n pixels of one colour from p on.
  static void Fill(QRgb* p, int32_t n, QRgb colour);
  // Paints from `from` rightwards up to the first pixel of the border colour
  // in from..to and returns its index, or to + 1. Pixels that already have the
  // paint colour are not written: a fill over a region of its own colour then
  // only reads.
  static int32_t FillToBorder(QRgb* row, int32_t from, int32_t to, QRgb border, QRgb paint);
  // The first pixel in from..to that is not the border colour, or to + 1.
  static int32_t FindOther(const QRgb* row, int32_t from, int32_t to, QRgb border);
  // The last pixel of the border colour in downTo..from, or downTo - 1.
  static int32_t FindBorderBackward(const QRgb* row, int32_t from, int32_t downTo, QRgb border);
};

#if defined(__SSE2__)
struct Sse2Spans {
  static void Fill(QRgb* p, int32_t n, QRgb colour);
  static int32_t FillToBorder(QRgb* row, int32_t from, int32_t to, QRgb border, QRgb paint);
  static int32_t FindOther(const QRgb* row, int32_t from, int32_t to, QRgb border);
  static int32_t FindBorderBackward(const QRgb* row, int32_t from, int32_t downTo, QRgb border);
};
#endif

#if KZ_SIMD && defined(__SSE2__)
using Spans = Sse2Spans;
#else
using Spans = ScalarSpans;
#endif

// Row access on raw image memory. Taken once per operation: bits() detaches a
// shared image only the first time.
class Pixels {
 public:
  explicit Pixels(QImage& image)
      : bits_(image.bits()),
        bytesPerLine_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()) {}

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  QRgb* Row(int32_t y) const { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }

  // Paints columns left..right of row y, clipped to the image.
  void Span(int32_t y, int32_t left, int32_t right, QRgb rgb) const {
    if (y < 0 || y >= height_) return;
    left = std::max(left, 0);
    right = std::min(right, width_ - 1);
    if (left > right) return;
    Spans::Fill(Row(y) + left, right - left + 1, rgb);
  }

  void Plot(int32_t x, int32_t y, QRgb rgb) const {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) Row(y)[x] = rgb;
  }

 private:
  uchar* bits_;
  qsizetype bytesPerLine_;
  int32_t width_;
  int32_t height_;
};

}  // namespace view
