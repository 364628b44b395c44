// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// picMain, the drawing surface that covers the main window's client area and
// shows the board.

#include <QRect>
#include <QSize>
#include <QWidget>

#include "view/surface.h"

class QFocusEvent;
class QPaintEvent;
class QPainter;

namespace app {

// The device pixels a widget of `logical` size covers where `painter`
// paints it: each edge of its rectangle rounded to the nearest pixel edge,
// as Qt rounds a window's size, and cut to the paint device. At a fractional
// scale this may be a row or column less than the logical size times the
// scale: the window's rounded size, or a decoration drawn around it in the
// same buffer, takes it.
QRect DeviceRectOf(const QPainter& painter, QSize logical);

// Shows the surface's persistent image, one image pixel per device pixel.
class PicMain : public QWidget {
  Q_OBJECT

 public:
  PicMain(const view::Surface& surface, QWidget* parent);

  // The picture's size in device pixels for the widget at `logical` size and
  // its present scale: what it covered on the window when last painted there
  // at that size, or else its rectangle in the window, edges rounded.
  QSize DeviceSizeFor(QSize logical) const;
  // Repaints the part of the widget that shows these image pixels.
  void RepaintImageRect(const QRect& changed);

  // The resize handling paints a new picture in steps, with a pass of
  // events between them: while the picture is held, picMain paints nothing,
  // neither the old picture nor the new one half done. Holds nest; the
  // picture shows again when the outermost is released.
  void HoldPicture();
  void ReleasePicture();
  bool PictureHeld() const { return holds_ > 0; }
  // Puts a held picture on the screen now, for a message about it that opens
  // inside the resize handling's pass of events.
  void ShowHeldPicture();

 signals:
  // Sent from a paint on the window that finds the picture's device size
  // other than it was.
  void deviceSizeChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The picture does not show the focus, so gaining or losing it repaints
  // nothing (a widget repaints itself on both by default).
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  const view::Surface& surface_;
  // What the last paint on the window found: the device size the widget
  // covered, at its logical size, scale and place in the window then.
  struct Shown {
    QSize logical;
    qreal ratio = 0;
    QPoint offset;
    QSize device;
    bool operator==(const Shown&) const = default;
  };
  Shown shown_;
  int holds_ = 0;
};

}  // namespace app
