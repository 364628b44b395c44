// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The colour-gradient painter behind the About dialog: stops spread evenly over
// a window's width or height, drawn one line per pixel, each channel stepping
// by a fixed amount per line between two stops.

#include <cstdint>
#include <span>

#include "view/surface.h"

namespace about {

// The unit of a window's coordinates.
enum class ScaleUnit { Twips, Pixels };

// Twips per pixel at 96 dots per inch.
constexpr float TwipsPerPixel = 15.0f;

// What the painter needs of the window it paints.
class GradientTarget {
 public:
  virtual ~GradientTarget() = default;
  virtual ScaleUnit ScaleMode() const = 0;
  virtual void SetScaleMode(ScaleUnit unit) = 0;
  // The drawable width and height in the current unit.
  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;
  // The persistent image of the client area, asked for afresh for every line.
  virtual view::Surface& DrawingSurface() = 0;
  // Shows on screen what has been drawn into the persistent image.
  virtual void Refresh() = 0;
};

// Direction of the colour change.
constexpr int32_t TopToBottom = 1;  // horizontal lines
constexpr int32_t LeftToRight = 2;  // vertical lines

// Fills the target's client area with the gradient through `colours`, in their
// order (the span's first entry is stop 1). Any other direction draws nothing
// but still refreshes. An empty list leaves the target untouched.
void PaintGradient(GradientTarget& target, std::span<const int32_t> colours, int32_t direction);

// One line with a solid pen of its own (width 0 is the thinnest), from
// (x1, y1) up to but not including (x2, y2).
void DrawPenLine(view::Surface& surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int32_t width, view::Colour colour);

}  // namespace about
