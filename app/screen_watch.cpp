// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/screen_watch.h"

#include <QApplication>
#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace app {

ScreenWatch::ScreenWatch(QWidget& window, QWidget& focusHolder, std::function<void()> rescaled,
                         std::function<qreal()> handledRatio)
    : window_(window),
      focusHolder_(focusHolder),
      rescaled_(std::move(rescaled)),
      handledRatio_(std::move(handledRatio)) {
  window_.installEventFilter(this);
  WatchScreen();
}

ScreenWatch::~ScreenWatch() {
  window_.removeEventFilter(this);
}

void ScreenWatch::CentreOnScreen() {
  QScreen* screen = window_.screen();
  if (screen == nullptr) return;
  QRect frame = window_.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window_.move(frame.topLeft());  // a window's position is that of its frame
}

void ScreenWatch::WatchScreen() {
  disconnect(screenLogicalDpi_);
  disconnect(screenPhysicalDpi_);
  QScreen* screen = window_.screen();
  if (screen == nullptr) return;
  // Wayland reports a new output scale only through these, with the window's
  // ratio already changed. Queued: the platform finishes its own part first.
  screenLogicalDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                              &ScreenWatch::ScreenScaleChanged, Qt::QueuedConnection);
  screenPhysicalDpi_ = connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                               &ScreenWatch::ScreenScaleChanged, Qt::QueuedConnection);
}

void ScreenWatch::ScreenScaleChanged() {
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
  // Before Qt 6.6 a Wayland surface keeps the buffer scale its output had
  // when the surface was made: a picture in the new device pixels would be
  // shown halved and blown up again. A new surface takes the output's scale.
  if (QGuiApplication::platformName() == QLatin1String("wayland") && window_.isVisible() &&
      QApplication::activeModalWidget() == nullptr &&
      window_.devicePixelRatioF() != handledRatio_()) {
    window_.hide();
    window_.windowHandle()->destroy();
    window_.show();
    focusHolder_.setFocus();
  }
#endif
  rescaled_();
}

bool ScreenWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    // A move to a screen of another scale, on X11 and elsewhere.
    case QEvent::ScreenChangeInternal:
      WatchScreen();
      rescaled_();
      break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
      rescaled_();
      break;
#endif
    case QEvent::Show:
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
