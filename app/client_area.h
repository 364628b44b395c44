// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window's client area, which picMain covers.

#include <QWidget>

class QResizeEvent;

namespace app {

// Its own class so that a screen reader is offered only the controls in it
// that are shown (board_accessible.cpp), and so that its resize reaches the
// window's resize handling.
class ClientAreaWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 signals:
  // On every resize event of the client area, also one of the same size.
  void resized();

 protected:
  void resizeEvent(QResizeEvent*) override { emit resized(); }
};

}  // namespace app
