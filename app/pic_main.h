// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window's client area and picMain, the drawing surface that covers
// it and shows the board.

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

#include "view/surface.h"

class QFocusEvent;
class QPaintEvent;
class QPainter;
class QResizeEvent;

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
  // Runs, after the paint, when a paint on the window finds the picture's
  // device size other than it was.
  void SetDeviceSizeHandler(std::function<void()> handler) {
    deviceSizeChanged_ = std::move(handler);
  }
  // Repaints the part of the widget that shows these image pixels.
  void RepaintImageRect(const QRect& changed);

  // What the board tells a screen reader (board_accessible.h).
  const QString& Description() const { return description_; }
  void SetDescription(const QString& text) {
    description_ = text;
    ++announcements_;
  }
  // How often the board has told its state.
  int Announcements() const { return announcements_; }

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
  std::function<void()> deviceSizeChanged_;
  QString description_;
  int announcements_ = 0;
};

// The client area. Its own class so that a screen reader is offered only the
// controls in it that are shown, and so that its resize reaches the window's
// resize handling.
class ClientAreaWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Runs on every resize event of the client area, also one of the same size.
  void SetResizeHandler(std::function<void()> handler) { resized_ = std::move(handler); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> resized_;
};

}  // namespace app
