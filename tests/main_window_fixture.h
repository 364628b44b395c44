// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A real main window on the offscreen platform, with a scripted random source
// and message boxes that are recorded and closed instead of shown.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRectF>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "about_through_info.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "rules/board.h"
#include "scripted_random.h"
#include "view/layout.h"
#include "view/painting.h"
#include "view/surface.h"

// The picture a fresh start at this device size paints for the board as it
// stands, the selector above `selCol`.
inline QImage FreshPicture(int width, int height, int16_t selCol) {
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

struct ShownMessage {
  std::string text;
  std::string title;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  bool gameActive;
  QImage picture;   // the surface as the box appears
  QImage onScreen;  // what picMain shows on the screen then
};

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<app::Main>(random.Source(), WindowSeams());
    window->Load();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override { window.reset(); }

  // What the window is given: its boxes recorded and closed, its About seen
  // through `about`. A fixture of its own may give more.
  virtual app::Seams WindowSeams() {
    app::Seams seams = SeamsWatchingAbout(about);
    seams.runMessageBox = [this](QMessageBox& box) { RecordMessage(box); };
    return seams;
  }
  virtual void RecordMessage(QMessageBox& box) {
    messages.push_back({box.text().toStdString(), box.windowTitle().toStdString(), box.icon(),
                        box.standardButtons(), rules::GameActive, window->Surface().Image().copy(),
                        PicMainOnScreen()});
  }

  // Real key input, as the window system delivers it.
  void Press(Qt::Key key) { QTest::keyPress(window->windowHandle(), key); }
  void Release(Qt::Key key) { QTest::keyRelease(window->windowHandle(), key); }
  void Tap(Qt::Key key) {
    Press(key);
    Release(key);
  }
  // A held key: the window system repeats it as release/press pairs (X11
  // without detectable repeat; Qt's Windows platform makes each repeated
  // key-down of Windows such a pair).
  void AutoRepeat(Qt::Key key) {
    for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) SendRepeat(type, key);
  }
  // A held key repeated as presses alone, the one release coming when it is
  // let go (X11 with detectable repeat, Wayland, Windows' own messages).
  void RepeatPressOnly(Qt::Key key) { SendRepeat(QEvent::KeyPress, key); }
  void SendRepeat(QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  }
  void SelectColumn(int col) {
    while (window->SelectedCol() > col) Tap(Qt::Key_Left);
    while (window->SelectedCol() < col) Tap(Qt::Key_Right);
  }
  void Drop(int col) {
    SelectColumn(col);
    Tap(Qt::Key_Down);
  }

  // picMain's part of the window's picture on the screen: on the offscreen
  // platform, what the window last flushed to its backing store.
  QImage PicMainOnScreen() const {
    const QWidget* pic = window->picMain();
    const QPoint at = pic->mapTo(window.get(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), pic->width(), pic->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The selector disc as the picture shows it (what is not the green
  // background above the board: the red disc and its black outline), on the
  // screen, in the screen's logical pixels.
  QRectF SelectorDiscOnScreen() const {
    const QImage& picture = window->Surface().Image();
    QRect disc;
    for (int y = 0; y < window->Layout().BoardTop && y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (view::FromQRgb(picture.pixel(x, y)) != 0x00FF00) disc |= QRect(x, y, 1, 1);
      }
    }
    const qreal ratio = window->picMain()->devicePixelRatioF();
    return QRectF(
        QPointF(window->picMain()->mapToGlobal(QPoint(0, 0))) + QPointF(disc.topLeft()) / ratio,
        QSizeF(disc.size()) / ratio);
  }
  // The selector's place above column `col`, which a magnifier follows:
  // selected, and over the disc, no more than a pixel beyond it.
  void ExpectSelectedPlaceOverTheDisc(int col) const {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->picMain());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->childCount(), rules::Cols);
    for (int i = 0; i < rules::Cols; ++i) {
      EXPECT_EQ(board->child(i)->state().selected, i + 1 == col) << "place " << i + 1;
    }
    const QRectF place = board->child(col - 1)->rect();
    const QRectF disc = SelectorDiscOnScreen();
    ASSERT_FALSE(disc.isEmpty()) << "no selector disc above the board";
    EXPECT_TRUE(place.adjusted(-0.5, -0.5, 0.5, 0.5).contains(disc))
        << "place " << place.x() << "," << place.y() << " " << place.width() << "x"
        << place.height() << " disc " << disc.x() << "," << disc.y() << " " << disc.width() << "x"
        << disc.height();
    EXPECT_TRUE(disc.adjusted(-1.5, -1.5, 1.5, 1.5).contains(place))
        << "place " << place.x() << "," << place.y() << " " << place.width() << "x"
        << place.height() << " disc " << disc.x() << "," << disc.y() << " " << disc.width() << "x"
        << disc.height();
  }

  int32_t ColourAt(const rules::CellPos& p) const { return window->Surface().PixelAt(p.x, p.y); }
  int32_t HoleColour(int16_t col, int16_t row) const {
    return ColourAt(view::HoleCentre(col, row));
  }

  // Every hole shows what the board holds.
  void ExpectHolesMatchBoard() const {
    for (int16_t c = 1; c <= rules::Cols; ++c) {
      for (int16_t r = 1; r <= rules::Rows; ++r) {
        const int32_t code = rules::Board(c, r);
        const int32_t expected = code == rules::HumanCode      ? rules::HumanColour
                                 : code == rules::ComputerCode ? rules::ComputerColour
                                 : code == rules::NeutralCode  ? rules::NeutralColour
                                                               : 0xFFFFFF;
        EXPECT_EQ(HoleColour(c, r), expected) << "hole (" << c << ", " << r << ")";
      }
    }
  }

  void SetBoardCells(std::initializer_list<std::tuple<int16_t, int16_t, int32_t>> cells) {
    for (auto [c, r, code] : cells) rules::Board(c, r) = code;
  }

  // Three red pieces in the bottom row, yellow above them: a red piece in
  // column 4 wins.
  void SetUpHumanWinInColumn4() {
    for (int16_t col = 1; col <= 3; ++col) {
      rules::Board(col, 1) = rules::HumanCode;
      rules::Board(col, 2) = rules::ComputerCode;
    }
  }
  // Three yellow pieces in column 7 and two red ones beside them: unless the
  // human plays column 7, the computer completes four there.
  void SetUpComputerWinInColumn7() {
    SetBoardCells({{7, 1, rules::ComputerCode},
                   {7, 2, rules::ComputerCode},
                   {7, 3, rules::ComputerCode},
                   {5, 1, rules::HumanCode},
                   {6, 1, rules::HumanCode}});
  }
  // Drops neutral blocks, with Check1 checked, into every cell but the top
  // `freeInColumn7` of column 7, which stays selected; Check1 is unchecked again.
  void FillWithNeutralBlocksLeaving(int freeInColumn7) {
    window->Check1()->setChecked(true);
    for (int col = 1; col <= rules::Cols; ++col) {
      SelectColumn(col);
      const int blocks = col < rules::Cols ? rules::Rows : rules::Rows - freeInColumn7;
      for (int i = 0; i < blocks; ++i) Tap(Qt::Key_Down);
    }
    window->Check1()->setChecked(false);
  }

  ScriptedRandom random;
  std::vector<ShownMessage> messages;
  AboutWatch about;
  std::unique_ptr<app::Main> window;
};
