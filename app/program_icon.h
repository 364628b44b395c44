// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window icon. Its images are the committed PNG files of icons/ (made by
// scripts/make-icons from icons/icon_painting.h), carried as Qt resources, so
// starting the program paints nothing of it.
#include <QIcon>
#include <QString>
#include <array>

namespace app {

// The sizes the window icon holds: those a window icon is shown at, in a
// title bar, a task bar or a switcher, up to twice 32 for a screen scaled by
// 2 (About shows the icon at 32). The window system is given each image
// decoded at start-up, so the larger committed ones (for the desktop's menus,
// from the icon theme) stay out.
inline constexpr std::array<int, 3> ProgramIconSizes{32, 48, 64};

// The resource holding the icon's image of `size` x `size` opaque pixels.
QString ProgramIconResource(int size);

// The window icon, holding the images above.
QIcon ProgramIcon();

}  // namespace app
