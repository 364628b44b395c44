// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/native_window_scale.h"

namespace app {

// Windows tells a window of a new scale (WM_DPICHANGED), and Qt follows it in
// the window it has.
bool NativeWindowKeepsItsScale(QStringView, const QVersionNumber&) {
  return false;
}

}  // namespace app
