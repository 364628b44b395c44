// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs on the offscreen platform with two screens side by side, the second
// scaled by 2 (two_screens.json): a window moved between them gets a new
// surface in device pixels although its client size stays the same.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScreen>
#include <QWindow>

#include "main_window_fixture.h"
#include "view/painting.h"

namespace {

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}

class TwoScreensTest : public MainWindowTest {
 protected:
  void SetUp() override {
    plain = ScreenNamed("plain");
    scaled = ScreenNamed("scaled");
    ASSERT_NE(plain, nullptr) << "run with QT_QPA_PLATFORM=offscreen:configfile=two_screens.json";
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->devicePixelRatio(), 2.0);
    MainWindowTest::SetUp();
  }

  // A game in progress: pieces of all three kinds and the selector moved.
  void PlaySomePieces() {
    window->Check1()->setChecked(true);  // neutral drops need no computer reply
    Drop(2);
    Drop(2);
    window->Check1()->setChecked(false);
    SetBoardCells({{4, 1, rules::HumanCode}, {5, 1, rules::ComputerCode}});
    window->FillHole(4, 1, rules::HumanColour);
    window->FillHole(5, 1, rules::ComputerColour);
    SelectColumn(6);
  }

  void MoveTo(QScreen* screen) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    QTRY_COMPARE(window->screen(), screen);
    QTRY_COMPARE(window->devicePixelRatioF(), screen->devicePixelRatio());
  }

  // The window shows, pixel for pixel, what a fresh start at the ratio's
  // device size would paint: the surface was rebuilt, not scaled.
  void ExpectSharpBoardAt(qreal ratio) {
    EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
    const int width = static_cast<int>(614 * ratio), height = static_cast<int>(486 * ratio);
    ASSERT_EQ(window->Surface().Width(), width);
    ASSERT_EQ(window->Surface().Height(), height);
    view::BoardLayout expected;
    view::LayoutBoard(expected, static_cast<float>(width), static_cast<float>(height));
    EXPECT_EQ(window->Layout().BoardLeft, expected.BoardLeft);
    EXPECT_EQ(window->Layout().BoardRight, expected.BoardRight);
    EXPECT_EQ(window->Layout().BoardTop, expected.BoardTop);
    EXPECT_EQ(window->Layout().BoardBottom, expected.BoardBottom);
    EXPECT_EQ(window->SelectedCol(), 6);
    EXPECT_EQ(window->SelectorColumn(), 6);
    EXPECT_TRUE(rules::GameActive);
    ExpectHolesMatchBoard();
    const QImage fresh = FreshPicture(width, height, 6);
    EXPECT_TRUE(window->Surface().Image() == fresh);
    const QImage shown = window->picMain()->grab().toImage().convertToFormat(fresh.format());
    EXPECT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh) << "what reaches the screen differs from the surface";
  }

  QScreen* plain = nullptr;
  QScreen* scaled = nullptr;
};

TEST_F(TwoScreensTest, MovingToAScaledScreenRebuildsTheSurfaceInDevicePixels) {
  ASSERT_EQ(window->screen(), plain);
  PlaySomePieces();
  ExpectSharpBoardAt(1.0);

  MoveTo(scaled);
  ExpectSharpBoardAt(2.0);

  // Play goes on on the new surface.
  Tap(Qt::Key_Left);
  EXPECT_EQ(window->SelectorColumn(), 5);
  EXPECT_EQ(ColourAt(view::HoleCentre(5, rules::Rows + 1)), rules::HumanColour);
  Tap(Qt::Key_Right);

  MoveTo(plain);
  ExpectSharpBoardAt(1.0);
}

TEST_F(TwoScreensTest, TheFrameIsCentredOnTheAvailableArea) {
  // This platform frames its windows, so a centring that forgot the frame
  // would be off by its margins.
  ASSERT_NE(window->frameGeometry(), window->geometry());
  EXPECT_EQ(window->frameGeometry().center(), plain->availableGeometry().center());
  EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
}

}  // namespace
