// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/surface.h"

#include "view/spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace view {

QRgb ToQRgb(Colour colour) {
  return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour FromQRgb(QRgb rgb) {
  return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

namespace {

// A closed interval of columns; empty when left > right.
struct Interval {
  int32_t left = 1;
  int32_t right = 0;
};

Interval Intersect(Interval a, Interval b) {
  return {std::max(a.left, b.left), std::min(a.right, b.right)};
}

// An ellipse in doubled coordinates, where every value is an exact integer: a
// pixel x lies at X = 2x - sumX from the centre, and the ellipse has the full
// axes (diameters) dx and dy in pixels.
struct EllipseShape {
  int64_t sumX;
  int64_t sumY;
  int64_t dx;
  int64_t dy;

  // The pixels of row y whose centres lie inside: (X/dx)^2 + (Y/dy)^2 <= 1.
  Interval RowSpan(int32_t y) const {
    if (dx <= 0 || dy <= 0) return {};
    const int64_t Y = 2 * int64_t{y} - sumY;
    const int64_t dy2 = dy * dy;
    if (Y * Y > dy2) return {};
    // Largest X with X^2 * dy^2 <= dx^2 * (dy^2 - Y^2), X of the parity of sumX.
    const int64_t limit = dx * dx * (dy2 - Y * Y);
    auto inside = [&](int64_t X) { return X * X * dy2 <= limit; };
    auto X = static_cast<int64_t>(std::sqrt(static_cast<double>(limit) / static_cast<double>(dy2)));
    while (inside(X + 1)) ++X;
    while (X > 0 && !inside(X)) --X;
    if (((X - sumX) & 1) != 0) --X;
    if (X < 0) return {};
    return {static_cast<int32_t>((sumX - X) / 2), static_cast<int32_t>((sumX + X) / 2)};
  }
};

void Normalise(int32_t& low, int32_t& high) {
  if (low > high) std::swap(low, high);
}

}  // namespace

Surface::Surface(int width, int height, Colour background) : background_(background) {
  Resize(width, height);
}

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Pixel memory the old store cannot give is had now, before anything
  // changes: where it cannot be had, the surface stays as it was.
  const std::size_t need = PixelCount(width, height);
  if (need > 0 && !(store_ && StoreFits(*store_, need))) store_ = MakeStore(need);
  // The picture stays where it was, as a persistent image does: whatever is
  // drawn before the next full repaint still finds its outlines. It is only
  // copied into the new image if something draws or reads before a clear.
  if (pending_ == Pending::Nothing) {
    kept_ = std::exchange(image_, QImage());
    keptWidth_ = kept_.width();
    keptHeight_ = kept_.height();
    pending_ = Pending::Kept;
  }
  if (pending_ == Pending::Kept) {
    keptWidth_ = std::min(keptWidth_, width);
    keptHeight_ = std::min(keptHeight_, height);
    if (keptWidth_ == 0 || keptHeight_ == 0) {
      kept_ = QImage();
      pending_ = Pending::Background;
    }
  }
  width_ = width;
  height_ = height;
  changed_ = QRect(0, 0, width_, height_);
  shapes_.clear();
}

// Memory that no other image views is written over: its pages are mapped
// already, where fresh memory costs a page fault per page. Room to grow by an
// eighth lets a window dragged larger reuse it for a while (pages never
// written cost no memory); a store over twice the size is let go.
std::size_t Surface::PixelCount(int width, int height) {
  // On a 32-bit machine the product, or the store's bytes, may not fit in a
  // size_t: such a picture can no more be had than one the memory refuses.
  const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
  constexpr std::uint64_t most = std::numeric_limits<std::size_t>::max() / sizeof(QRgb) / 9 * 8;
  if (pixels > most) throw std::bad_alloc();
  return static_cast<std::size_t>(pixels);
}

bool Surface::StoreFits(const PixelStore& store, std::size_t need) {
  return store.capacity >= need && store.capacity / 2 <= need;
}

std::shared_ptr<Surface::PixelStore> Surface::MakeStore(std::size_t need) {
  const std::size_t capacity = need + need / 8;
  return std::make_shared<PixelStore>(
      PixelStore{std::make_unique_for_overwrite<QRgb[]>(capacity), capacity});
}

void Surface::Allocate() const {
  image_ = QImage();
  if (width_ == 0 || height_ == 0) return;
  const std::size_t need = PixelCount(width_, height_);
  if (!(store_ && store_.use_count() == 1 && StoreFits(*store_, need))) store_ = MakeStore(need);
  // Every copy of the image shares the store through this reference.
  auto* owner = new std::shared_ptr<PixelStore>(store_);
  image_ = QImage(
      reinterpret_cast<uchar*>(store_->pixels.get()), width_, height_, qsizetype{width_} * 4,
      QImage::Format_RGB32,
      [](void* info) { delete static_cast<std::shared_ptr<PixelStore>*>(info); }, owner);
}

void Surface::Settle() const {
  if (pending_ == Pending::Nothing) return;
  Allocate();
  if (!image_.isNull()) {
    const Pixels pixels(image_);
    const QRgb background = ToQRgb(background_);
    const bool kept = pending_ == Pending::Kept;
    for (int32_t y = 0; y < height_; ++y) {
      QRgb* row = pixels.Row(y);
      int32_t from = 0;
      if (kept && y < keptHeight_) {
        std::copy_n(reinterpret_cast<const QRgb*>(kept_.constScanLine(y)), keptWidth_, row);
        from = keptWidth_;
      }
      Spans::Fill(row + from, width_ - from, background);
    }
  }
  kept_ = QImage();
  pending_ = Pending::Nothing;
}

Colour Surface::PixelAt(int x, int y) const {
  if (x < 0 || x >= Width() || y < 0 || y >= Height()) {
    throw std::out_of_range("pixel off the surface");
  }
  Settle();
  return FromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Surface::Clear() {
  if (width_ == 0 || height_ == 0) return;
  image_ = QImage();
  kept_ = QImage();
  pending_ = Pending::Background;
  changed_ = QRect(0, 0, width_, height_);
  shapes_.clear();
}

void Surface::Refresh() {
  const QRect changed = changed_;
  changed_ = QRect();
  if (onRefresh_) onRefresh_(changed);
}

void Surface::SetRefreshCallback(std::function<void(const QRect&)> onRefresh) {
  onRefresh_ = std::move(onRefresh);
}

void Surface::MarkChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const QRect box = QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(0, 0, width_, height_);
  if (!box.isEmpty()) changed_ |= box;
}

void Surface::SelectPen(int32_t width, Colour colour) {
  hasPen_ = true;
  penWidth_ = std::max(width, 1);
  penColour_ = colour;
}

void Surface::ReleasePen() {
  hasPen_ = false;
}

void Surface::SelectBrush(Colour colour) {
  hasBrush_ = true;
  brushColour_ = colour;
}

void Surface::ReleaseBrush() {
  hasBrush_ = false;
}

void Surface::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (width_ == 0 || height_ == 0 || (!hasPen_ && !hasBrush_)) return;
  Normalise(left, right);
  Normalise(top, bottom);
  MarkChanged(left, top, right, bottom);
  // On a cleared image every row is written once: the background around the
  // rectangle in the same pass as the rectangle itself.
  const bool cleared = pending_ == Pending::Background;
  if (cleared) {
    Allocate();
    pending_ = Pending::Nothing;
  } else {
    Settle();
  }
  const Pixels pixels(image_);
  const int32_t w = hasPen_ ? penWidth_ : 0;
  const QRgb penRgb = ToQRgb(penColour_);
  const QRgb brushRgb = ToQRgb(brushColour_);
  const QRgb backgroundRgb = ToQRgb(background_);
  const int32_t firstRow = cleared ? 0 : std::max(top, 0);
  const int32_t lastRow = cleared ? pixels.Height() - 1 : std::min(bottom, pixels.Height() - 1);
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    if (y < top || y > bottom) {
      pixels.Span(y, 0, pixels.Width() - 1, backgroundRgb);
      continue;
    }
    if (cleared) {
      pixels.Span(y, 0, left - 1, backgroundRgb);
      pixels.Span(y, right + 1, pixels.Width() - 1, backgroundRgb);
    }
    if (y < top + w || y > bottom - w) {
      pixels.Span(y, left, right, penRgb);
      continue;
    }
    if (hasPen_) {
      pixels.Span(y, left, left + w - 1, penRgb);
      pixels.Span(y, right - w + 1, right, penRgb);
    }
    if (hasBrush_) {
      pixels.Span(y, left + w, right - w, brushRgb);
    } else if (cleared) {
      pixels.Span(y, left + w, right - w, backgroundRgb);
    }
  }
  ForgetShapesIn(left, top, right, bottom);
  if (hasPen_ && hasBrush_) {
    KnowShape({ShapeKind::Rectangle, left, top, right, bottom, w, penColour_, brushColour_});
  }
}

const std::vector<Surface::EllipseRow>& Surface::EllipseRows(int64_t width, int64_t height,
                                                             int32_t pen, int32_t first,
                                                             int32_t last) {
  const std::array<int64_t, 5> key = {width, height, pen, first, last};
  if (key == ellipseKey_ && !ellipseRows_.empty()) return ellipseRows_;
  ellipseKey_ = key;
  ellipseRows_.clear();
  // The box placed at (0, 0).
  const EllipseShape outer{width - 1, height - 1, width, height};
  const EllipseShape inner{width - 1, height - 1, width - 2 * pen, height - 2 * pen};
  for (int32_t y = first; y <= last; ++y) {
    const Interval shape = outer.RowSpan(y);
    Interval interior = shape;
    if (pen > 0) {
      // The interior keeps only pixels whose four neighbours are in the shape,
      // which closes the outline for a 4-connected fill.
      interior = Intersect(inner.RowSpan(y), {shape.left + 1, shape.right - 1});
      interior = Intersect(interior, outer.RowSpan(y - 1));
      interior = Intersect(interior, outer.RowSpan(y + 1));
    }
    ellipseRows_.push_back({shape.left, shape.right, interior.left, interior.right});
  }
  return ellipseRows_;
}

void Surface::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (width_ == 0 || height_ == 0 || (!hasPen_ && !hasBrush_)) return;
  Normalise(left, right);
  Normalise(top, bottom);
  MarkChanged(left, top, right, bottom);
  Settle();
  ForgetShapesIn(left, top, right, bottom);
  const Pixels pixels(image_);
  const int32_t firstRow = std::max(top, 0);
  const int32_t lastRow = std::min(bottom, pixels.Height() - 1);
  if (firstRow > lastRow) return;
  const std::vector<EllipseRow>& rows =
      EllipseRows(int64_t{right} - left + 1, int64_t{bottom} - top + 1, hasPen_ ? penWidth_ : 0,
                  firstRow - top, lastRow - top);
  const QRgb penRgb = ToQRgb(penColour_);
  const QRgb brushRgb = ToQRgb(brushColour_);
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const EllipseRow& row = rows[static_cast<std::size_t>(y - firstRow)];
    if (row.shapeLeft > row.shapeRight) continue;
    if (hasPen_) {
      if (row.interiorLeft > row.interiorRight) {
        pixels.Span(y, left + row.shapeLeft, left + row.shapeRight, penRgb);
        continue;
      }
      pixels.Span(y, left + row.shapeLeft, left + row.interiorLeft - 1, penRgb);
      pixels.Span(y, left + row.interiorRight + 1, left + row.shapeRight, penRgb);
    }
    if (hasBrush_) pixels.Span(y, left + row.interiorLeft, left + row.interiorRight, brushRgb);
  }
  // Only a whole ellipse is remembered: its outline then encloses the interior.
  if (hasPen_ && hasBrush_ && left >= 0 && top >= 0 && right < pixels.Width() &&
      bottom < pixels.Height()) {
    KnowShape({ShapeKind::Ellipse, left, top, right, bottom, penWidth_, penColour_, brushColour_});
  }
}

void Surface::MoveTo(int32_t x, int32_t y) {
  currentX_ = x;
  currentY_ = y;
}

void Surface::LineTo(int32_t x, int32_t y) {
  if (hasPen_ && width_ != 0 && height_ != 0) {
    Settle();
    // The segment's box, widened by the pen on every side.
    const int32_t left = std::min(currentX_, x) - penWidth_;
    const int32_t top = std::min(currentY_, y) - penWidth_;
    const int32_t right = std::max(currentX_, x) + penWidth_;
    const int32_t bottom = std::max(currentY_, y) + penWidth_;
    MarkChanged(left, top, right, bottom);
    ForgetShapesIn(left, top, right, bottom);
    if (penWidth_ <= 1) {
      ThinLine(currentX_, currentY_, x, y);
    } else {
      ThickLine(currentX_, currentY_, x, y);
    }
  }
  MoveTo(x, y);
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out.
void Surface::ThinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const Pixels pixels(image_);
  const QRgb rgb = ToQRgb(penColour_);
  const int64_t dx = std::abs(int64_t{x1} - x0);
  const int64_t dy = -std::abs(int64_t{y1} - y0);
  const int32_t sx = x0 < x1 ? 1 : -1;
  const int32_t sy = y0 < y1 ? 1 : -1;
  int64_t error = dx + dy;
  int32_t x = x0;
  int32_t y = y0;
  while (x != x1 || y != y1) {
    pixels.Plot(x, y, rgb);
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// The capsule of pixel centres within half the pen width of the segment. It is
// convex, so each row holds one run: the union of the runs of the two end
// discs and of the band between the ends.
void Surface::ThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const Pixels pixels(image_);
  const QRgb rgb = ToQRgb(penColour_);
  const double half = penWidth_ / 2.0;
  const double dx = static_cast<double>(x1) - x0;
  const double dy = static_cast<double>(y1) - y0;
  const double length2 = dx * dx + dy * dy;
  const double length = std::sqrt(length2);
  constexpr double Slack = 1e-9;  // keeps exact boundary points inside
  constexpr double Infinity = std::numeric_limits<double>::infinity();

  struct Extent {
    double left = Infinity;
    double right = -Infinity;
    void Add(double l, double r) {
      if (l > r) return;
      left = std::min(left, l);
      right = std::max(right, r);
    }
  };
  // Narrows [lo, hi] to the x with low <= x * factor + offset <= high.
  auto limit = [](double& lo, double& hi, double factor, double offset, double low, double high) {
    if (factor == 0) {
      if (offset < low - Slack || offset > high + Slack) hi = -Infinity;
      return;
    }
    double a = (low - offset) / factor;
    double b = (high - offset) / factor;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };

  const auto firstRow = static_cast<int32_t>(std::floor(std::min(y0, y1) - half));
  const auto lastRow = static_cast<int32_t>(std::ceil(std::max(y0, y1) + half));
  for (int32_t y = std::max(firstRow, 0); y <= std::min(lastRow, pixels.Height() - 1); ++y) {
    Extent run;
    for (const auto& [cx, cy] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
      const double v = static_cast<double>(y) - cy;
      if (std::abs(v) > half) continue;
      const double s = std::sqrt(half * half - v * v);
      run.Add(cx - s, cx + s);
    }
    if (length2 > 0) {
      // With u = x - x0 and v = y - y0: the projection on the segment lies
      // within it, and the distance from the segment's line is at most half.
      const double v = static_cast<double>(y) - y0;
      double lo = -Infinity;
      double hi = Infinity;
      limit(lo, hi, dx, v * dy, 0, length2);
      limit(lo, hi, dy, -v * dx, -half * length, half * length);
      run.Add(lo + x0, hi + x0);
    }
    if (run.left > run.right) continue;
    const auto left = static_cast<int32_t>(std::ceil(run.left - Slack));
    const auto right = static_cast<int32_t>(std::floor(run.right + Slack));
    pixels.Span(y, left, right, rgb);
  }
}

}  // namespace view
