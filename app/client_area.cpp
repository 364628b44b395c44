// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/client_area.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace app {

PicMain::PicMain(const view::Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicMain::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage& image = surface_.Image();
  // The image is in device pixels: drawn into the logical rectangle of the
  // same device size, every image pixel lands on one screen pixel.
  const qreal ratio = devicePixelRatioF();
  painter.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
}

void ClientAreaWidget::resizeEvent(QResizeEvent* /*event*/) {
  if (resized_) resized_();
}

}  // namespace app
