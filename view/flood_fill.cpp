// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The surface's boundary flood fill, and its shortcut past the scan for a
// shape that was just drawn and is still known.

#include "view/surface.h"

#include <algorithm>
#include <cassert>

#include "view/spans.h"

namespace view {

const Surface::Run* Surface::FilledRunAt(int32_t y, int32_t x) const {
  const std::vector<Run>& runs = filledRuns_[static_cast<std::size_t>(y)];
  auto after = std::upper_bound(runs.begin(), runs.end(), x,
                                [](int32_t value, const Run& run) { return value < run.left; });
  if (after == runs.begin()) return nullptr;
  const Run& run = *(after - 1);
  return x <= run.right ? &run : nullptr;
}

void Surface::KnowShape(const Shape& shape) {
  ForgetShapesIn(shape.left, shape.top, shape.right, shape.bottom);
  shapes_.push_back(shape);
}

void Surface::ForgetShapesIn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::erase_if(shapes_, [&](const Shape& shape) {
    return shape.left <= right && left <= shape.right && shape.top <= bottom && top <= shape.bottom;
  });
}

bool Surface::FillKnownShape(int32_t x, int32_t y, Colour border) {
  const auto found = std::find_if(shapes_.begin(), shapes_.end(), [&](const Shape& shape) {
    return shape.left <= x && x <= shape.right && shape.top <= y && y <= shape.bottom;
  });
  if (found == shapes_.end()) return false;
  // Known shapes imply nothing pending: a resize or a clear forgets them all,
  // and drawing one writes the image first. So image_ is read without Settle().
  assert(pending_ == Pending::Nothing);
  Shape& shape = *found;
  if (shape.outline != border || shape.interior == border) return false;
  const Pixels pixels(image_);
  const bool repaint = brushColour_ != shape.interior;
  const QRgb paint = ToQRgb(brushColour_);
  if (shape.kind == ShapeKind::Rectangle) {
    // The interior within the image; the outline or the image's edge bounds
    // it on every side.
    const int32_t left = shape.left + shape.pen;
    const int32_t right = shape.right - shape.pen;
    const int32_t top = shape.top + shape.pen;
    const int32_t bottom = shape.bottom - shape.pen;
    if (x < left || x > right || y < top || y > bottom) return false;
    const int32_t firstRow = std::max(top, 0);
    const int32_t lastRow = std::min(bottom, pixels.Height() - 1);
    if (repaint) {
      for (int32_t row = firstRow; row <= lastRow; ++row) pixels.Span(row, left, right, paint);
    }
    MarkChanged(std::max(left, 0), firstRow, std::min(right, pixels.Width() - 1), lastRow);
  } else {
    // Every interior pixel has its four neighbours in the shape, and the
    // rest of the shape is outline. Each interior row is centred on the box,
    // so neighbouring rows overlap: the region is the run of interior rows
    // around (x, y).
    const std::vector<EllipseRow>& rows =
        EllipseRows(int64_t{shape.right} - shape.left + 1, int64_t{shape.bottom} - shape.top + 1,
                    shape.pen, 0, shape.bottom - shape.top);
    const auto startRow = static_cast<std::size_t>(y - shape.top);
    if (y < shape.top || startRow >= rows.size() || x - shape.left < rows[startRow].interiorLeft ||
        x - shape.left > rows[startRow].interiorRight) {
      return false;
    }
    std::size_t first = startRow;
    while (first > 0 && rows[first - 1].interiorLeft <= rows[first - 1].interiorRight) --first;
    std::size_t last = startRow;
    while (last + 1 < rows.size() && rows[last + 1].interiorLeft <= rows[last + 1].interiorRight) {
      ++last;
    }
    int32_t filledLeft = rows[startRow].interiorLeft;
    int32_t filledRight = rows[startRow].interiorRight;
    for (std::size_t i = first; i <= last; ++i) {
      filledLeft = std::min(filledLeft, rows[i].interiorLeft);
      filledRight = std::max(filledRight, rows[i].interiorRight);
    }
    if (repaint) {
      for (std::size_t i = first; i <= last; ++i) {
        pixels.Span(shape.top + static_cast<int32_t>(i), shape.left + rows[i].interiorLeft,
                    shape.left + rows[i].interiorRight, paint);
      }
    }
    MarkChanged(shape.left + filledLeft, shape.top + static_cast<int32_t>(first),
                shape.left + filledRight, shape.top + static_cast<int32_t>(last));
  }
  shape.interior = brushColour_;
  return true;
}

// Scanline fill by segments. Within a row, the region consists of whole runs
// of pixels between border pixels (or the image's edges): a fill reaching any
// pixel of such a run spreads over all of it. So each run is scanned and
// painted in one pass, and the runs filled so far, kept per row, tell the fill
// where it has been, whatever colours the region held before. A segment asks
// for the runs of one row that touch a filled run of the row above or below;
// back towards that row only the overhang past it remains to be looked at.
void Surface::FloodFillBorder(int32_t x, int32_t y, Colour border) {
  if (!hasBrush_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  if (FillKnownShape(x, y, border)) return;
  Settle();
  const Pixels pixels(image_);
  const QRgb stop = ToQRgb(border);
  if (pixels.Row(y)[x] == stop) return;
  const QRgb paint = ToQRgb(brushColour_);
  const int32_t lastX = pixels.Width() - 1;
  filledRuns_.resize(static_cast<std::size_t>(pixels.Height()));
  segments_.clear();
  touchedRows_.clear();
  int32_t filledLeft = x, filledRight = x;

  // Paints the run of row y that holds x (not filled yet), records it and
  // queues its neighbours; returns its right end.
  auto fillRun = [&](int32_t rowY, int32_t startX, bool mayExtendLeft, const Segment* from) {
    QRgb* row = pixels.Row(rowY);
    const int32_t left =
        mayExtendLeft ? Spans::FindBorderBackward(row, startX, 0, stop) + 1 : startX;
    Spans::FillToBorder(row + left, 0, startX - left - 1, stop, paint);
    const int32_t right = Spans::FillToBorder(row, startX, lastX, stop, paint) - 1;
    filledLeft = std::min(filledLeft, left);
    filledRight = std::max(filledRight, right);
    std::vector<Run>& filled = filledRuns_[static_cast<std::size_t>(rowY)];
    if (filled.empty()) touchedRows_.push_back(rowY);
    filled.insert(std::upper_bound(filled.begin(), filled.end(), left,
                                   [](int32_t value, const Run& run) { return value < run.left; }),
                  Run{left, right});
    if (from == nullptr) {
      segments_.push_back({rowY - 1, left, right, -1});
      segments_.push_back({rowY + 1, left, right, 1});
    } else {
      const int32_t dy = from->dy;
      segments_.push_back({rowY + dy, left, right, dy});
      if (left < from->left) segments_.push_back({rowY - dy, left, from->left - 1, -dy});
      if (right > from->right) segments_.push_back({rowY - dy, from->right + 1, right, -dy});
    }
    return right;
  };

  fillRun(y, x, true, nullptr);
  while (!segments_.empty()) {
    const Segment segment = segments_.back();
    segments_.pop_back();
    if (segment.y < 0 || segment.y >= pixels.Height()) continue;
    const QRgb* row = pixels.Row(segment.y);
    // The first run may reach left past the segment; the others start right
    // after a border pixel.
    bool first = true;
    for (int32_t i = Spans::FindOther(row, segment.left, segment.right, stop); i <= segment.right;
         i = Spans::FindOther(row, i, segment.right, stop)) {
      if (const Run* filled = FilledRunAt(segment.y, i)) {
        i = filled->right + 1;
      } else {
        i = fillRun(segment.y, i, first && i == segment.left, &segment) + 1;
      }
      first = false;
    }
  }
  const auto [top, bottom] = std::minmax_element(touchedRows_.begin(), touchedRows_.end());
  MarkChanged(filledLeft, *top, filledRight, *bottom);
  ForgetShapesIn(filledLeft, *top, filledRight, *bottom);
  for (const int32_t row : touchedRows_) filledRuns_[static_cast<std::size_t>(row)].clear();
}

}  // namespace view
