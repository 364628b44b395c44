// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window icon. Its images are the committed PNG files of icons/ (made by
// scripts/make-icons from icon_painting.h), carried as Qt resources, so
// starting the program paints nothing of it.
#include <QIcon>
#include <QString>
#include <array>

namespace app {

// The sizes the window icon holds: every committed size, so that a scaled
// screen is given the image of its device pixels.
inline constexpr std::array<int, 5> ProgramIconSizes{32, 48, 64, 128, 256};

// The resource holding the icon's image of `size` x `size` opaque pixels.
QString ProgramIconResource(int size);

// The window icon, holding the images above.
QIcon ProgramIcon();

}  // namespace app
