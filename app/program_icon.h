// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window icon. Its images are painted by the build (icon_painting.h) and
// compiled into the program as pixels, so starting the program paints
// nothing of it: no antialiased painting, stroking or maths at start-up.
#include <QIcon>
#include <array>
#include <cstdint>

namespace app {

// The sizes the window icon holds.
inline constexpr std::array<int, 2> ProgramIconSizes{32, 48};

// One compiled-in image: `size` x `size` values 0xffRRGGBB, row by row. The
// icon is opaque, so the window system takes it without converting it.
struct IconPixels {
  int size;
  const std::uint32_t* rgb;
};
// One image per size of ProgramIconSizes, in that order; written by the build
// (write_icon_pixels.cpp).
extern const std::array<IconPixels, ProgramIconSizes.size()> ProgramIconImages;

// The window icon, holding the images above.
QIcon ProgramIcon();

}  // namespace app
