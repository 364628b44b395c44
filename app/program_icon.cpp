// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program_icon.h"

namespace app {

QString ProgramIconResource(int size) {
  return QStringLiteral(":/icons/hicolor/%1x%1/apps/nl.kolomzet.KolomZet.png").arg(size);
}

QIcon ProgramIcon(std::span<const int> sizes) {
  // The images are opaque RGB PNGs, read as QImage::Format_RGB32, which the
  // window system takes without converting them.
  QIcon icon;
  for (int size : sizes) icon.addFile(ProgramIconResource(size), QSize(size, size));
  return icon;
}

}  // namespace app
