// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program icon: a blue board with red and yellow discs, drawn at any size.
#include <QIcon>
#include <QImage>

namespace app {

// One image of the icon, `size` x `size` pixels.
QImage RenderProgramIcon(int size);
// The window icon, holding the 32 x 32 and 48 x 48 images.
QIcon ProgramIcon();

}  // namespace app
