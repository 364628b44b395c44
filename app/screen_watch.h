// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window and its screen: centred on it, and told when the screen's
// scale (the window's device pixel ratio) changes, by a move to another
// screen or by the screen itself.

#include <QMetaObject>
#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace app {

class ScreenWatch : public QObject {
  Q_OBJECT

 public:
  // Watches `window` from now on. `rescaled` runs whenever its device pixel
  // ratio may have changed (the window's resize handling); `handledRatio`
  // is the ratio the window's picture was last made for. `focusHolder` gets
  // the focus back when the window is made anew.
  ScreenWatch(QWidget& window, QWidget& focusHolder, std::function<void()> rescaled,
              std::function<qreal()> handledRatio);
  ~ScreenWatch() override;

  // Centres the window's frame on the available area of its screen.
  void CentreOnScreen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The scale changes without a move: reported through the screen the
  // window is on, which is watched anew whenever it changes.
  void WatchScreen();
  void ScreenScaleChanged();

  QWidget& window_;
  QWidget& focusHolder_;
  std::function<void()> rescaled_;
  std::function<qreal()> handledRatio_;
  // The frame is only known once a window manager has framed the window.
  bool centredWithFrame_ = false;
  QMetaObject::Connection screenLogicalDpi_;
  QMetaObject::Connection screenPhysicalDpi_;
};

}  // namespace app
