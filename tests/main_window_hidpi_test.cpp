// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs with QT_SCALE_FACTOR=2: the surface is made in device pixels.
#include <gtest/gtest.h>

#include "main_window_fixture.h"

TEST_F(MainWindowTest, SurfaceIsInDevicePixelsOnAScaledScreen) {
  ASSERT_EQ(window->devicePixelRatioF(), 2.0);
  EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
  EXPECT_EQ(window->Surface().Width(), 1228);
  EXPECT_EQ(window->Surface().Height(), 972);
  view::BoardLayout expected;
  view::LayoutBoard(expected, 1228, 972);
  EXPECT_EQ(window->Layout().BoardRight, expected.BoardRight);
  EXPECT_EQ(window->Layout().BoardBottom, expected.BoardBottom);
  // What reaches the screen is the image itself, pixel for pixel.
  const QImage shown = window->picMain()->grab().toImage();
  EXPECT_EQ(shown.size(), QSize(1228, 972));
  const rules::CellPos selector = view::HoleCentre(1, rules::Rows + 1);
  EXPECT_EQ(shown.pixel(selector.x, selector.y), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(selector.x + window->Layout().HoleRadius + 3, selector.y), qRgb(0, 255, 0));
}

// A magnifier is given the disc's place in logical pixels.
TEST_F(MainWindowTest, SelectedPlaceLiesOverTheDiscOnAScaledScreen) {
  ASSERT_EQ(window->devicePixelRatioF(), 2.0);
  ExpectSelectedPlaceOverTheDisc(1);
  SelectColumn(5);
  ExpectSelectedPlaceOverTheDisc(5);
  window->ClientArea()->resize(777, 555);
  QApplication::processEvents();
  ExpectSelectedPlaceOverTheDisc(5);
}
