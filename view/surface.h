// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The drawing surface: a persistent raster image with a current pen and brush,
// the few shapes the board needs and a boundary flood fill. QtGui only, so it
// runs without any window; a refresh is a callback the window connects to its
// repaint.
//
// Pixel conventions (the board painting and the gradient painter rely on them):
// - Pixel (x, y) is the unit square centred on the integer point (x, y); x grows
//   to the right, y downward, (0, 0) is the top-left pixel. Sizes are device
//   pixels.
// - A box (left, top, right, bottom) of a rectangle or an ellipse includes both
//   corners: it covers the columns left..right and the rows top..bottom. The
//   corners may be given in any order.
// - A pen of width w (0 counts as 1) lies inside the box: the outline is the
//   outer w pixels of the shape and the brush fills the rest, so a rectangle or
//   an ellipse never paints outside its box. A pen and a brush of one colour
//   therefore cover exactly the pixels that any other pen and brush of the same
//   width cover for that box.
// - An ellipse holds the pixels whose centres lie in the ellipse inscribed in
//   the box's outer edges. Its interior is chosen so that every interior pixel
//   has all four neighbours inside the shape: the outline is closed for a
//   4-connected fill at every size.
// - LineTo with a pen of width 0 or 1 paints an 8-connected line that includes
//   the start point and excludes the end point (a line from (v, 0) to (v, H)
//   covers rows 0..H-1; a line to the current position paints nothing). A
//   wider pen of width w paints the pixels whose centres lie within w/2 of the
//   segment: a line centred on its path with round caps, end point included.
// - FloodFillBorder spreads to the 4 neighbours of a pixel.
// - Drawing is clipped to the image.
// The image is QImage::Format_RGB32, so every pixel reads back exactly as it
// was drawn. The shapes are rasterised here rather than by QPainter, so that
// the pixels above hold exactly and the fills stay fast on large surfaces.
//
// A repaint after a resize writes each pixel about once: a resize and a clear
// only note what the image holds, and the image is written when it is first
// drawn into or read; a rectangle drawn onto a cleared image writes the
// background around it in the same pass. A flood fill right after the shape
// that bounds it paints that shape's interior directly.
//
// surface.cpp holds the state and the shapes, flood_fill.cpp the flood fill
// and its shortcut for known shapes; both write pixels through spans.h.

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace view {

// Colours are 0x00BBGGRR: red in the low byte.
using Colour = int32_t;
constexpr Colour Black = 0x000000;
constexpr Colour White = 0xFFFFFF;
constexpr Colour Green = 0x00FF00;
constexpr Colour Blue = 0xFF0000;
constexpr Colour Magenta = 0xFF00FF;

// The one conversion between our colours and Qt's.
QRgb ToQRgb(Colour colour);
Colour FromQRgb(QRgb rgb);

class Surface {
 public:
  // A surface of width x height device pixels, all of its background colour.
  explicit Surface(int width = 0, int height = 0, Colour background = Green);

  // Gives the image a new size in device pixels. What is drawn keeps its
  // place; a part that is new shows the background colour. Throws
  // std::bad_alloc, the surface unchanged, when the pixel memory for the new
  // size cannot be had.
  void Resize(int width, int height);
  Colour BackgroundColour() const { return background_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The inner size as the layout reads it: whole numbers in single precision.
  float InnerWidth() const { return static_cast<float>(Width()); }
  float InnerHeight() const { return static_cast<float>(Height()); }

  const QImage& Image() const {
    Settle();
    return image_;
  }
  // The colour of a pixel; throws std::out_of_range off the image.
  Colour PixelAt(int x, int y) const;

  // Fills the whole image with the background colour.
  void Clear();
  // Brings the image on screen: calls the refresh callback, if any, with the
  // rectangle of pixels drawn since the last refresh (empty when none were),
  // so the window repaints no more than what changed.
  void Refresh();
  void SetRefreshCallback(std::function<void(const QRect& changed)> onRefresh);

  // The current drawing objects. Prefer ScopedPen and ScopedBrush.
  void SelectPen(int32_t width, Colour colour);
  void ReleasePen();
  void SelectBrush(Colour colour);
  void ReleaseBrush();
  bool HasPen() const { return hasPen_; }
  bool HasBrush() const { return hasBrush_; }
  // A property the painting code sets before its fills; the fill itself paints
  // with the current brush, which the painting code always gives this colour.
  void SetFillColour(Colour colour) { fillColour_ = colour; }
  Colour FillColour() const { return fillColour_; }

  // Outline with the current pen, interior with the current brush.
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The ellipse inscribed in the box; its outline is always a closed curve.
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void MoveTo(int32_t x, int32_t y);
  // A line with the current pen to (x, y), which becomes the current position.
  void LineTo(int32_t x, int32_t y);
  // Paints with the current brush the 4-connected region around (x, y) that
  // holds no pixel of `border`; nothing when (x, y) itself is `border` or
  // lies off the image, or when no brush is current.
  void FloodFillBorder(int32_t x, int32_t y, Colour border);

 private:
  // Row y to fill next to the filled run left..right of row y - dy.
  struct Segment {
    int32_t y;
    int32_t left;
    int32_t right;
    int32_t dy;
  };
  struct Run {
    int32_t left;
    int32_t right;
  };

  // The filled run of row y that holds x, or nullptr.
  const Run* FilledRunAt(int32_t y, int32_t x) const;

  // One row of an ellipse, relative to its box's left edge: the shape and the
  // part of it left for the brush (empty when left > right).
  struct EllipseRow {
    int32_t shapeLeft;
    int32_t shapeRight;
    int32_t interiorLeft;
    int32_t interiorRight;
  };
  // Rows first..last (counted from the box's top) of the ellipse in a box of
  // width x height pixels drawn with a pen of width pen (0: none).
  const std::vector<EllipseRow>& EllipseRows(int64_t width, int64_t height, int32_t pen,
                                             int32_t first, int32_t last);

  void ThinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void ThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

  // What the image holds but has not been written yet (image_ is null
  // meanwhile): all of it the background colour, or the old picture (kept_)
  // in its top-left corner with background around it.
  enum class Pending { Nothing, Background, Kept };
  // Writes what is pending into the image.
  void Settle() const;
  // Gives image_ the surface's size, on pixel memory that may be reused and
  // holds anything.
  void Allocate() const;

  // A shape as drawn, with an outline and an interior of one colour each,
  // while nothing else has drawn into its box: a flood fill bounded by its
  // outline and started inside it fills its interior. The boxes of the known
  // shapes never overlap.
  enum class ShapeKind { Rectangle, Ellipse };
  struct Shape {
    ShapeKind kind;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t pen;
    Colour outline;
    Colour interior;
  };
  // Remembers a shape just drawn in place of those its box overlaps.
  void KnowShape(const Shape& shape);
  // Forgets the shapes whose box overlaps left..right x top..bottom.
  void ForgetShapesIn(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Fills the interior of a known shape when (x, y) lies in it and its
  // outline has the border colour; false when the general fill must run.
  bool FillKnownShape(int32_t x, int32_t y, Colour border);

  int width_ = 0;
  int height_ = 0;
  // Reading the image writes what is pending, so a const read changes these.
  mutable Pending pending_ = Pending::Nothing;
  mutable QImage image_;
  mutable QImage kept_;
  int keptWidth_ = 0;
  int keptHeight_ = 0;
  // The memory image_ is drawn in, shared with every QImage that views it;
  // reused for the next image when no other QImage holds it.
  struct PixelStore {
    std::unique_ptr<QRgb[]> pixels;
    std::size_t capacity = 0;
  };
  mutable std::shared_ptr<PixelStore> store_;
  // Whether `store` can hold `need` pixels without wasting more than half.
  // The pixels of a picture of that size; throws std::bad_alloc where their
  // count does not fit in memory's sizes.
  static std::size_t PixelCount(int width, int height);
  static bool StoreFits(const PixelStore& store, std::size_t need);
  static std::shared_ptr<PixelStore> MakeStore(std::size_t need);
  std::vector<Shape> shapes_;
  // Notes that pixels in left..right x top..bottom may have changed.
  void MarkChanged(int32_t left, int32_t top, int32_t right, int32_t bottom);

  Colour background_;
  std::function<void(const QRect&)> onRefresh_;
  QRect changed_;
  bool hasPen_ = false;
  int32_t penWidth_ = 0;
  Colour penColour_ = Black;
  bool hasBrush_ = false;
  Colour brushColour_ = White;
  Colour fillColour_ = Black;
  int32_t currentX_ = 0;
  int32_t currentY_ = 0;
  // Work lists of the flood fill, kept between fills so that a fill
  // allocates nothing once they have grown: the segments still to do, the rows
  // touched, and per row the runs filled so far, sorted by their left end.
  std::vector<Segment> segments_;
  std::vector<int32_t> touchedRows_;
  std::vector<std::vector<Run>> filledRuns_;
  // The rows of the last ellipse shape, kept since the board draws dozens of
  // ellipses of one size in a row.
  std::vector<EllipseRow> ellipseRows_;
  std::array<int64_t, 5> ellipseKey_{};
};

// A pen made current for the lifetime of the object and released after.
class ScopedPen {
 public:
  ScopedPen(Surface& surface, int32_t width, Colour colour) : surface_(surface) {
    surface_.SelectPen(width, colour);
  }
  ~ScopedPen() { surface_.ReleasePen(); }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  Surface& surface_;
};

// A solid brush made current for the lifetime of the object and released after.
class ScopedBrush {
 public:
  ScopedBrush(Surface& surface, Colour colour) : surface_(surface) { surface_.SelectBrush(colour); }
  ~ScopedBrush() { surface_.ReleaseBrush(); }
  ScopedBrush(const ScopedBrush&) = delete;
  ScopedBrush& operator=(const ScopedBrush&) = delete;

 private:
  Surface& surface_;
};

}  // namespace view
