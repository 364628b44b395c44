#pragma once
// The drawing surface: a persistent raster image with a current pen and brush,
// the few shapes the board needs and a boundary flood fill. QtGui only, so it
// runs without any window; a refresh is a callback the window connects to its
// repaint.

#include <QImage>
#include <cstdint>
#include <functional>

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
  static constexpr Colour Background = Green;

  explicit Surface(int width = 0, int height = 0);

  // Makes a fresh image of the given size in device pixels, cleared.
  void Resize(int width, int height);
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  // The inner size as the layout reads it: whole numbers in single precision.
  float InnerWidth() const { return static_cast<float>(Width()); }
  float InnerHeight() const { return static_cast<float>(Height()); }

  const QImage& Image() const { return image_; }
  Colour PixelAt(int x, int y) const;

  // Fills the whole image with the background colour.
  void Clear();
  // Brings the image on screen: calls the refresh callback, if any.
  void Refresh();
  void SetRefreshCallback(std::function<void()> onRefresh);

  // The current drawing objects. Prefer ScopedPen and ScopedBrush.
  void SelectPen(int32_t width, Colour colour);
  void ReleasePen();
  void SelectBrush(Colour colour);
  void ReleaseBrush();
  void SetFillColour(Colour colour) { fillColour_ = colour; }

  // Outline with the current pen, interior with the current brush.
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The ellipse inscribed in the box; its outline is always a closed curve.
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void MoveTo(int32_t x, int32_t y);
  // A line with the current pen to (x, y), which becomes the current position.
  void LineTo(int32_t x, int32_t y);
  // Paints with the current brush the 4-connected region around (x, y) that
  // holds no pixel of `border`; nothing when (x, y) itself is `border` or
  // lies off the image.
  void FloodFillBorder(int32_t x, int32_t y, Colour border);

 private:
  QImage image_;
  std::function<void()> onRefresh_;
  bool hasPen_ = false;
  int32_t penWidth_ = 0;
  Colour penColour_ = Black;
  bool hasBrush_ = false;
  Colour brushColour_ = White;
  Colour fillColour_ = Black;
  int32_t currentX_ = 0;
  int32_t currentY_ = 0;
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
  ScopedBrush(Surface& surface, Colour colour) : surface_(surface) {
    surface_.SelectBrush(colour);
  }
  ~ScopedBrush() { surface_.ReleaseBrush(); }
  ScopedBrush(const ScopedBrush&) = delete;
  ScopedBrush& operator=(const ScopedBrush&) = delete;

 private:
  Surface& surface_;
};

}  // namespace view
