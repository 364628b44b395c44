// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs on the offscreen platform with two screens side by side
// (two_screens.json), the second of twice the pixels and scaled by 2: a window
// moved between them gets a new surface in device pixels although its client
// size stays the same.
//
// The scale is Qt's own factor for that screen (QT_SCREEN_SCALE_FACTORS, set
// in main), not the platform's "dpr": from Qt 6.6 on a window takes its ratio
// from its platform window, which the offscreen platform leaves at 1, so the
// platform's ratio would reach the screen but no window. Qt's factor reaches
// both on every version.
#include <gtest/gtest.h>

#include <QApplication>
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

// The picture a fresh start at this device size paints for the board as it
// stands, the selector above `selCol`.
QImage FreshPicture(int width, int height, int16_t selCol) {
  view::Surface surface(width, height);
  view::BoardLayout layout;
  view::LayoutBoard(layout, surface.InnerWidth(), surface.InnerHeight());
  view::DrawBoardFrame(surface, layout);
  view::DrawHoles(surface, layout);
  int16_t selectorCol = 0;
  view::DrawSelector(surface, layout, selCol, selectorCol);
  view::RepaintPieces(surface);
  return surface.Image().copy();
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

  // As a window manager moves it: the window keeps its size in logical
  // pixels. On the offscreen platform with Qt 6.8 it first keeps its size in
  // device pixels, and is back at its logical size a moment later.
  void MoveTo(QScreen* screen) {
    const QSize size = window->size();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    QTRY_COMPARE(window->screen(), screen);
    QTRY_COMPARE(window->devicePixelRatioF(), screen->devicePixelRatio());
    QTRY_COMPARE(window->size(), size);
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

int main(int argc, char** argv) {
  // Headless also when CTest lists the tests, without the test's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;scaled=2");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
