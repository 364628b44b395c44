// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window and its screen: centred on it, and told when the screen's
// scale (the window's device pixel ratio) changes, by a move to another
// screen or by the screen itself.

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <optional>

class QEvent;
class QWidget;

namespace app {

class PicMain;

class WindowScreen : public QObject {
  Q_OBJECT

 public:
  // Watches `window` from now on. `picMain` gets the focus back when the
  // native window is made anew, which waits while its picture is held.
  // `nativeWindowKeepsItsScale` decides NativeWindowKeepsItsScale
  // (native_window_scale.h) for the platform the program runs on (tests);
  // nullopt leaves it to that platform and the Qt version that runs it.
  WindowScreen(QWidget& window, PicMain& picMain, std::optional<bool> nativeWindowKeepsItsScale);
  ~WindowScreen() override;

  // Centres the window's frame on the available area of its screen.
  void CentreOnScreen();

 signals:
  // The window's device pixel ratio may have changed.
  void rescaled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool RunningNativeWindowKeepsItsScale() const;
  // The scale changes without a move: reported through the screen the
  // window is on, which is watched anew whenever it changes.
  void WatchScreen();
  void ScreenScaleChanged();
  // Follows a ratio the native window no longer has, where it keeps its
  // scale; a cheap comparison otherwise.
  void CheckRatio();
  // Makes the native window anew where it keeps a scale the window no
  // longer has; waits while a box is open or the picture is being painted.
  void RemakeStaleNativeWindow();

  QWidget& window_;
  PicMain& picMain_;
  const std::optional<bool> keepsItsScale_;
  // The frame is only known once a window manager has framed the window.
  bool centredWithFrame_ = false;
  // The device pixel ratio the native window follows: the one it was made
  // at, or that of the screen it last moved to.
  qreal nativeRatio_ = 0;
  QMetaObject::Connection screenLogicalDpi_;
  QMetaObject::Connection screenPhysicalDpi_;
  // Only while the native window is shown and keeps its scale.
  QTimer ratioPoll_;
  bool checkQueued_ = false;
};

}  // namespace app
