// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether a native window keeps the scale it was made at when its screen's
// scale changes, so that a new scale needs a new native window. Each window
// system answers in a file of its own, which the build picks.

#include <QStringView>
#include <QVersionNumber>

namespace app {

// By the platform plugin's name and the Qt version the program runs on.
bool NativeWindowKeepsItsScale(QStringView platformName, const QVersionNumber& qtVersion);

}  // namespace app
