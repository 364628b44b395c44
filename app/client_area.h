// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window's client area and picMain, the drawing surface that covers
// it and shows the board.

#include <QString>
#include <QWidget>
#include <functional>

#include "view/surface.h"

class QFocusEvent;
class QPaintEvent;
class QResizeEvent;

namespace app {

// Shows the surface's persistent image, one image pixel per device pixel.
class PicMain : public QWidget {
  Q_OBJECT

 public:
  PicMain(const view::Surface& surface, QWidget* parent);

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
