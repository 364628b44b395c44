// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/spans.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace view {

// Fills and searches runs of 32-bit pixels within one row. The scalar versions go pixel by pixel;
// the SSE2 versions give the same results in blocks of sixteen or four and hand the remainder to
// the scalar ones. Search bounds are inclusive, and a search without a match returns the index
// just past the end it was heading for, which the flood fill turns into the ends of its runs. No
// state is kept, and the caller must keep the range inside the row.
void ScalarSpans::Fill(QRgb* p, int32_t n, QRgb colour) {
  for (int32_t i = 0; i < n; ++i) p[i] = colour;
}

// Returns the index of the border pixel, which stays unpainted, or to + 1 when there is none. An
// empty range paints nothing and returns `from`; the flood fill uses that when a run has nothing
// to the left of its start.
int32_t ScalarSpans::FillToBorder(QRgb* row, int32_t from, int32_t to, QRgb border, QRgb paint) {
  int32_t i = from;
  for (; i <= to && row[i] != border; ++i) row[i] = paint;
  return i;
}

// With `from` past `to` the result is still to + 1, so a caller looping while the index is at most
// `to` stops.
int32_t ScalarSpans::FindOther(const QRgb* row, int32_t from, int32_t to, QRgb border) {
  for (int32_t i = from; i <= to; ++i) {
    if (row[i] != border) return i;
  }
  return to + 1;
}

// Without a border down to 0 the result is -1, and the flood fill's + 1 makes that the left edge.
int32_t ScalarSpans::FindBorderBackward(const QRgb* row, int32_t from, int32_t downTo,
                                        QRgb border) {
  for (int32_t i = from; i >= downTo; --i) {
    if (row[i] == border) return i;
  }
  return downTo - 1;
}

#if defined(__SSE2__)

namespace {

__m128i Broadcast(QRgb colour) {
  return _mm_set1_epi32(static_cast<int>(colour));
}

// Bit k set when lane k is all ones.
unsigned Mask(__m128i lanes) {
  // Takes only the top bit of each lane, so the lanes must come from a comparison.
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(lanes)));
}

// Bit k set when pixel p[k] of four has the colour.
unsigned MatchMask(const QRgb* p, __m128i colour) {
  // Reads all four pixels, so p[3] must lie within the row; the load needs no alignment.
  return Mask(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), colour));
}

}  // namespace

// GCC leaves a loop of 32-bit stores at one store per pixel, which made the
// fills store-bound. Very long spans bypass the cache: they belong to images
// far larger than it, which the next drawing reads back from memory anyway.
void Sse2Spans::Fill(QRgb* p, int32_t n, QRgb colour) {
  int32_t i = 0;
  const __m128i v = Broadcast(colour);
  if (n >= 2048) {
    // Streaming stores need a 16-byte aligned address, so up to three pixels are written singly
    // first.
    for (; i < n && (reinterpret_cast<std::uintptr_t>(p + i) & 15) != 0; ++i) p[i] = colour;
    for (; i + 16 <= n; i += 16) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
    }
    // Streaming stores are weakly ordered; the fence puts them before any later store.
    _mm_sfence();
  }
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
  }
  // For n = 23 the blocks take 16 pixels, this loop 4 and the scalar call the last 3.
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
  ScalarSpans::Fill(p + i, n - i, colour);
}

int32_t Sse2Spans::FillToBorder(QRgb* row, int32_t from, int32_t to, QRgb border, QRgb paint) {
  int32_t i = from;
  const __m128i colour = Broadcast(paint);
  const __m128i stop = Broadcast(border);
  // Sixteen pixels a step while no border pixel is among them.
  for (; i + 15 <= to; i += 16) {
    auto* p = reinterpret_cast<__m128i*>(row + i);
    const __m128i v0 = _mm_loadu_si128(p);
    const __m128i v1 = _mm_loadu_si128(p + 1);
    const __m128i v2 = _mm_loadu_si128(p + 2);
    const __m128i v3 = _mm_loadu_si128(p + 3);
    const __m128i anyBorder =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v0, stop), _mm_cmpeq_epi32(v1, stop)),
                     _mm_or_si128(_mm_cmpeq_epi32(v2, stop), _mm_cmpeq_epi32(v3, stop)));
    // Leaves the whole block unpainted for the finer loops. With a border at from + 22 and room
    // for two blocks, the first paints 16 pixels, the next loop 4, and the scalar call 2 before it
    // returns from + 22.
    if (Mask(anyBorder) != 0) break;
    const __m128i allPainted =
        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(v0, colour), _mm_cmpeq_epi32(v1, colour)),
                      _mm_and_si128(_mm_cmpeq_epi32(v2, colour), _mm_cmpeq_epi32(v3, colour)));
    // A block that already has the paint colour is not written again.
    if (Mask(allPainted) != 0xF) {
      _mm_storeu_si128(p, colour);
      _mm_storeu_si128(p + 1, colour);
      _mm_storeu_si128(p + 2, colour);
      _mm_storeu_si128(p + 3, colour);
    }
  }
  for (; i + 3 <= to; i += 4) {
    if (MatchMask(row + i, stop) != 0) break;
    if (MatchMask(row + i, colour) != 0xF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), colour);
    }
  }
  return ScalarSpans::FillToBorder(row, i, to, border, paint);
}

int32_t Sse2Spans::FindOther(const QRgb* row, int32_t from, int32_t to, QRgb border) {
  int32_t i = from;
  const __m128i stop = Broadcast(border);
  for (; i + 3 <= to; i += 4) {
    // The XOR turns the border mask into one of other pixels, whose lowest bit is the first:
    // border mask 0011 gives 1100, hence i + 2.
    if (const unsigned m = MatchMask(row + i, stop) ^ 0xFu) return i + std::countr_zero(m);
  }
  return ScalarSpans::FindOther(row, i, to, border);
}

int32_t Sse2Spans::FindBorderBackward(const QRgb* row, int32_t from, int32_t downTo, QRgb border) {
  int32_t i = from;
  const __m128i stop = Broadcast(border);
  for (; i - 3 >= downTo; i -= 4) {
    // The highest bit is the match nearest to i. For i = 10 and mask 0101, pixels 7 and 9 match,
    // and 7 + 31 - 29 gives 9.
    if (const unsigned m = MatchMask(row + i - 3, stop)) return i - 3 + 31 - std::countl_zero(m);
  }
  return ScalarSpans::FindBorderBackward(row, i, downTo, border);
}

#endif

}  // namespace view
