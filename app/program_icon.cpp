// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace app {

QImage RenderProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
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

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {32, 48}) icon.addPixmap(QPixmap::fromImage(RenderProgramIcon(size)));
  return icon;
}

}  // namespace app
