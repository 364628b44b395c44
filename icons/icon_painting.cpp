// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/icon_painting.h"

#include <QPainter>

namespace icons {

QImage RenderProgramIcon(int size) {
  // In 24-bit colour, on the game's own green.
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(0, 255, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // A 3 x 3 corner of the board with a four-in-a-row finish in the making.
  p.setPen(QPen(Qt::black, s / 32.0));
  p.setBrush(QColor(0, 0, 255));
  p.drawRoundedRect(QRectF(s * 0.04, s * 0.16, s * 0.92, s * 0.80), s * 0.08, s * 0.08);
  const QColor red(255, 0, 0), yellow(255, 255, 0), white(255, 255, 255);
  const QColor cells[3][3] = {
      {white, white, red},
      {white, red, yellow},
      {red, yellow, yellow},
  };
  const double step = s * 0.92 / 3.0;
  const double radius = step * 0.36;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const QPointF centre(s * 0.04 + step * (col + 0.5), s * 0.16 + s * 0.80 / 3.0 * (row + 0.5));
      p.setBrush(cells[row][col]);
      p.drawEllipse(centre, radius, radius);
    }
  }
  // The selector disc above the board.
  p.setBrush(red);
  p.drawEllipse(QPointF(s * 0.04 + step * 0.5, s * 0.08), radius * 0.75, radius * 0.55);
  return image;
}

}  // namespace icons
