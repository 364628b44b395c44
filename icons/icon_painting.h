// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program icon's picture: a blue board with red and yellow discs on the
// game's green, drawn at any size. scripts/make-icons paints it into the
// committed images of icons/, the theme icons and the window icon's
// (program_icon.h); neither the build nor the running program paints it.
#include <QImage>

namespace icons {

// One image of the icon, `size` x `size` opaque pixels (QImage::Format_RGB32).
QImage RenderProgramIcon(int size);

}  // namespace icons
