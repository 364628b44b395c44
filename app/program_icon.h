// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's icon. Its images are the committed PNG files of icons/ (made
// by scripts/make-icons from icons/icon_painting.h), carried as Qt resources,
// so starting the program paints nothing of it.
#include <QIcon>
#include <QString>
#include <array>
#include <span>

namespace app {

// The sizes the window icon holds: those a window icon is shown at, in a
// title bar or a task bar. The window system is given each image decoded
// when the window is made, so no more go in.
inline constexpr std::array<int, 2> WindowIconSizes{32, 48};
// About shows the icon at 32 logical pixels: on a screen scaled by 2 it
// takes the 64.
inline constexpr std::array<int, 3> AboutIconSizes{32, 48, 64};

// The resource holding the icon's image of `size` x `size` opaque pixels.
QString ProgramIconResource(int size);

// The icon holding the images of these sizes.
QIcon ProgramIcon(std::span<const int> sizes);

}  // namespace app
