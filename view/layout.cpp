// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/layout.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace view {

namespace {

// Rounds to the nearest integer, ties to even (the default rounding mode).
int32_t Nearest(double value) {
  return static_cast<int32_t>(std::lrint(value));
}

// The hole-centre table, column-major, fixed in size: it lives for the whole
// run and needs no allocation.
std::array<rules::CellPos, std::size_t{MaxHoleCols} * MaxHoleRows> holeCentres{};

rules::CellPos& HoleCentreEntry(int16_t col, int16_t row) {
  if (col < 1 || col > rules::Cols || col > MaxHoleCols || row < 1 || row > rules::Rows + 1 ||
      row > MaxHoleRows) {
    throw std::out_of_range("hole centre off the board");
  }
  return holeCentres[static_cast<std::size_t>(col - 1) * MaxHoleRows +
                     static_cast<std::size_t>(row - 1)];
}

}  // namespace

const rules::CellPos& HoleCentre(int16_t col, int16_t row) {
  return HoleCentreEntry(col, row);
}

void LayoutBoard(BoardLayout& layout, float w, float h) {
  const double width = w;
  const double height = h;
  layout.BoardLeft = Nearest(width / 61);
  layout.BoardRight = Nearest(width * 60 / 61);
  layout.BoardBottom = Nearest(height * 60 / 61);
  // The height from 1/61 to 60/61 holds Rows + 1 equal bands; the top band is
  // left for the selector.
  layout.BoardTop = Nearest((59.0 / 61 / (rules::Rows + 1) + 1.0 / 61) * height);
  layout.BoardWidth = layout.BoardRight - layout.BoardLeft;
  layout.BoardHeight = layout.BoardBottom - layout.BoardTop;
}

void LayoutHoles(BoardLayout& layout) {
  layout.HoleGap = Nearest(layout.BoardWidth / 61.0);
  const int32_t radiusByWidth =
      Nearest(static_cast<double>(layout.BoardWidth) / rules::Cols / 2 - layout.HoleGap);
  const int32_t radiusByHeight =
      Nearest(static_cast<double>(layout.BoardHeight) / rules::Rows / 2 - layout.HoleGap);
  layout.HoleRadius = radiusByWidth < radiusByHeight ? radiusByWidth : radiusByHeight;

  // The spacing follows both candidates, so the holes spread over the whole
  // board rectangle; only their size follows the smaller one.
  for (int16_t i = 1; i <= rules::Rows; ++i) {
    for (int16_t j = 1; j <= rules::Cols; ++j) {
      const auto oddCol = static_cast<int16_t>(2 * j - 1);
      const auto oddRow = static_cast<int16_t>(2 * i - 1);
      HoleCentreEntry(j, static_cast<int16_t>(rules::Rows - i + 1)) = {
          layout.BoardLeft + oddCol * (radiusByWidth + layout.HoleGap),
          layout.BoardTop + oddRow * (radiusByHeight + layout.HoleGap)};
    }
  }
  const auto selectorRow = static_cast<int16_t>(rules::Rows + 1);
  for (int16_t j = 1; j <= rules::Cols; ++j) {
    const rules::CellPos top = HoleCentreEntry(j, rules::Rows);
    HoleCentreEntry(j, selectorRow) = {top.x, top.y - 2 * (layout.HoleRadius + layout.HoleGap)};
  }
}

}  // namespace view
