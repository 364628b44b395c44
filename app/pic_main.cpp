// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/pic_main.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace app {

namespace {

// The pixels between the nearest pixel edges to two device points.
QRect RoundedDeviceRect(QPointF first, QPointF end) {
  return QRect(QPoint(qRound(first.x()), qRound(first.y())),
               QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
}

}  // namespace

QRect DeviceRectOf(const QPainter& painter, QSize logical) {
  const QTransform& toDevice = painter.deviceTransform();
  const QRect rounded = RoundedDeviceRect(toDevice.map(QPointF(0, 0)),
                                          toDevice.map(QPointF(logical.width(), logical.height())));
  const QPaintDevice* device = painter.paintEngine()->paintDevice();
  return rounded & QRect(0, 0, device->width(), device->height());
}

PicMain::PicMain(const view::Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PicMain::DeviceSizeFor(QSize logical) const {
  const qreal ratio = devicePixelRatioF();
  const QPoint offset = mapTo(window(), QPoint(0, 0));
  if (logical == shown_.logical && ratio == shown_.ratio && offset == shown_.offset) {
    return shown_.device;
  }
  const QPointF first = QPointF(offset) * ratio;
  return RoundedDeviceRect(first, first + QPointF(logical.width(), logical.height()) * ratio)
      .size();
}

void PicMain::RepaintImageRect(const QRect& changed) {
  if (changed.isEmpty()) return;
  // The image lies within half a device pixel of the widget's exact place:
  // one pixel more on every side covers it.
  const qreal ratio = devicePixelRatioF();
  const QRectF device = QRectF(changed).adjusted(-1, -1, 1, 1);
  repaint(QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect());
}

void PicMain::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A window too large for the memory it needs has nothing to paint into.
  if (!painter.isActive()) return;
  const QRect shown = DeviceRectOf(painter, size());
  // Every image pixel on one device pixel, the first on the first pixel the
  // widget covers.
  const QImage& image = surface_.Image();
  painter.drawImage(painter.deviceTransform().inverted().mapRect(
                        QRectF(QPointF(shown.topLeft()), QSizeF(image.size()))),
                    image);

  // Only a paint into the window's own buffer, at the widget's scale, tells
  // what the screen shows: a grab paints into a pixmap of its own, and just
  // after a change of scale the buffer of the old one may still be painted.
  QBackingStore* store = window()->backingStore();
  const QPaintDevice* device = painter.paintEngine()->paintDevice();
  if (store == nullptr || device != store->paintDevice() ||
      device->devicePixelRatio() != devicePixelRatioF()) {
    return;
  }
  // Only a widget within its window is cut by the window's edges in rounding;
  // one that reaches past them (a client area resized on its own) keeps the
  // size of its rectangle.
  const QPoint offset = mapTo(window(), QPoint(0, 0));
  if (!window()->rect().contains(QRect(offset, size()))) return;
  const Shown now{size(), devicePixelRatioF(), offset, shown.size()};
  const bool news = !(now == shown_);
  shown_ = now;
  if (news && shown.size() != image.size()) emit deviceSizeChanged();
}

void PicMain::HoldPicture() {
  if (holds_++ == 0) setUpdatesEnabled(false);
}

void PicMain::ReleasePicture() {
  if (--holds_ == 0) setUpdatesEnabled(true);
}

void PicMain::ShowHeldPicture() {
  if (!PictureHeld()) return;
  setUpdatesEnabled(true);
  repaint();
  setUpdatesEnabled(false);
}

}  // namespace app
