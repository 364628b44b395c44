// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Linux desktops: X11 and Wayland, one program for both.
#include "app/native_window_scale.h"

#include <QLatin1String>

namespace app {

// On Wayland (any of its platform plugins) before Qt 6.6, which follows a new
// output scale only for surfaces made after it.
bool NativeWindowKeepsItsScale(QStringView platformName, const QVersionNumber& qtVersion) {
  // 6.6 and 6.6.0 alike
  return platformName.startsWith(QLatin1String("wayland")) &&
         qtVersion.normalized() < QVersionNumber(6, 6);
}

}  // namespace app
