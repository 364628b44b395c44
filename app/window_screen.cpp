// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_screen.h"

#include <QApplication>
#include <QEvent>
#include <QLatin1String>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include "app/native_window_scale.h"
#include "app/pic_main.h"

namespace app {

WindowScreen::WindowScreen(QWidget& window, PicMain& picMain,
                           std::optional<bool> nativeWindowKeepsItsScale)
    : window_(window), picMain_(picMain), keepsItsScale_(nativeWindowKeepsItsScale) {
  window_.installEventFilter(this);
  // Some compositors change an output's scale and tell nothing else (mutter
  // keeps its logical size): before Qt 6.6 the window then gets no event at
  // all until the next key, so the ratio is also looked at a few times a
  // second.
  ratioPoll_.setInterval(200);
  connect(&ratioPoll_, &QTimer::timeout, this, &WindowScreen::CheckRatio);
  WatchScreen();
}

WindowScreen::~WindowScreen() {
  window_.removeEventFilter(this);
  if (window_.windowHandle() != nullptr) window_.windowHandle()->removeEventFilter(this);
}

// Decided anew each time: by the Qt the program runs on, which may be newer
// than the one it was built with.
bool WindowScreen::RunningNativeWindowKeepsItsScale() const {
  if (keepsItsScale_) return *keepsItsScale_;
  return NativeWindowKeepsItsScale(QGuiApplication::platformName(),
                                   QVersionNumber::fromString(QLatin1String(qVersion())));
}

void WindowScreen::CentreOnScreen() {
  QScreen* screen = window_.screen();
  if (screen == nullptr) return;
  QRect frame = window_.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window_.move(frame.topLeft());  // a window's position is that of its frame
}

void WindowScreen::WatchScreen() {
  disconnect(screenLogicalDpi_);
  disconnect(screenPhysicalDpi_);
  QScreen* screen = window_.screen();
  if (screen == nullptr) return;
  // Wayland reports a new output scale only through these, with the window's
  // ratio already changed. Queued: the platform finishes its own part first.
  screenLogicalDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                              &WindowScreen::ScreenScaleChanged, Qt::QueuedConnection);
  screenPhysicalDpi_ = connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                               &WindowScreen::ScreenScaleChanged, Qt::QueuedConnection);
}

void WindowScreen::ScreenScaleChanged() {
  RemakeStaleNativeWindow();
  emit rescaled();
}

void WindowScreen::CheckRatio() {
  checkQueued_ = false;
  if (window_.isVisible() && window_.devicePixelRatioF() != nativeRatio_ &&
      RunningNativeWindowKeepsItsScale()) {
    ScreenScaleChanged();
  }
}

void WindowScreen::RemakeStaleNativeWindow() {
  // A native window that keeps the buffer scale its output had when it was
  // made would show a picture in the new device pixels halved and blown up
  // again. A new one takes the output's scale.
  if (!window_.isVisible() || window_.devicePixelRatioF() == nativeRatio_ ||
      !RunningNativeWindowKeepsItsScale()) {
    return;
  }
  // Not under an open box: the box's closing looks again (WindowUnblocked).
  if (QApplication::activeModalWidget() != nullptr) return;
  // Not in the middle of the resize handling's painting, whose event pass
  // this may have come from: once it is done.
  if (picMain_.PictureHeld()) {
    QMetaObject::invokeMethod(this, &WindowScreen::RemakeStaleNativeWindow, Qt::QueuedConnection);
    return;
  }
  window_.hide();
  window_.windowHandle()->destroy();
  window_.show();  // the new native window takes the ratio (Show)
  picMain_.setFocus();
}

bool WindowScreen::eventFilter(QObject* watched, QEvent* event) {
  // Of the native window, only its Expose: the widget gets all the rest.
  if (watched != &window_ &&
      (watched != window_.windowHandle() || event->type() != QEvent::Expose)) {
    return false;
  }
  switch (event->type()) {
    // What does reach the window after a new output scale, if anything does:
    // looked at once the event is done.
    case QEvent::UpdateRequest:
    case QEvent::Expose:
    case QEvent::Paint:
      if (!checkQueued_ && window_.devicePixelRatioF() != nativeRatio_ &&
          RunningNativeWindowKeepsItsScale()) {
        checkQueued_ = true;
        QMetaObject::invokeMethod(this, &WindowScreen::CheckRatio, Qt::QueuedConnection);
      }
      break;
    // A move to a screen of another scale, on X11 and elsewhere. The platform
    // gives the native window the new screen's scale itself.
    case QEvent::ScreenChangeInternal:
      nativeRatio_ = window_.devicePixelRatioF();
      WatchScreen();
      emit rescaled();
      break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
      emit rescaled();
      break;
#endif
    case QEvent::WindowUnblocked:
      // A box has closed: a scale that changed while it was open is followed
      // now, once the box is gone.
      QMetaObject::invokeMethod(this, &WindowScreen::RemakeStaleNativeWindow, Qt::QueuedConnection);
      break;
    case QEvent::Hide:
      ratioPoll_.stop();
      break;
    case QEvent::Show:
      nativeRatio_ = window_.devicePixelRatioF();  // made at this ratio
      // Expose reaches the native window, not the widget.
      window_.windowHandle()->installEventFilter(this);
      if (RunningNativeWindowKeepsItsScale()) ratioPoll_.start();
      [[fallthrough]];
    case QEvent::Move:
      // Centred once more when the frame first shows: before that the
      // window manager has not said how large it is.
      if (!centredWithFrame_ && window_.isVisible() &&
          window_.frameGeometry() != window_.geometry()) {
        centredWithFrame_ = true;
        CentreOnScreen();
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace app
