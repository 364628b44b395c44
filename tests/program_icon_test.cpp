// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window icon the program carries as compiled-in pixels: the same images
// the icon painting makes, at the sizes the window needs, and the window's own.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/icon_painting.h"
#include "app/main_window.h"
#include "app/program_icon.h"

namespace {

TEST(ProgramIconTest, HoldsThePaintedImageAtEachSize) {
  const QIcon icon = app::ProgramIcon();
  ASSERT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
  for (int size : app::ProgramIconSizes) {
    SCOPED_TRACE(size);
    const QImage painted = app::RenderProgramIcon(size);
    // Not an empty picture: the game's colours, the green around the board.
    ASSERT_EQ(painted.pixel(0, size - 1), qRgb(0, 255, 0));
    for (QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(255, 255, 255)}) {
      bool found = false;
      for (int y = 0; y < size && !found; ++y) {
        for (int x = 0; x < size && !found; ++x) found = painted.pixel(x, y) == colour;
      }
      EXPECT_TRUE(found) << std::hex << colour;
    }
    const QImage shown = icon.pixmap(size, size).toImage();
    // 24-bit colour: opaque, which the window system takes as it is.
    EXPECT_FALSE(shown.hasAlphaChannel());
    ASSERT_EQ(shown.size(), QSize(size, size));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), painted);
  }
}

TEST(ProgramIconTest, IsTheMainWindowsIcon) {
  app::Main window([] { return 0.5; });
  const QIcon icon = window.windowIcon();
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
  EXPECT_EQ(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32),
            app::RenderProgramIcon(48));
}

}  // namespace
