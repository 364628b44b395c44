// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program_icon.h"

#include <QImage>
#include <QPixmap>

namespace app {

QIcon ProgramIcon() {
  QIcon icon;
  for (const IconPixels& image : ProgramIconImages) {
    const QImage pixels(reinterpret_cast<const uchar*>(image.rgb), image.size, image.size,
                        qsizetype{image.size} * 4, QImage::Format_RGB32);
    icon.addPixmap(QPixmap::fromImage(pixels));
  }
  return icon;
}

}  // namespace app
