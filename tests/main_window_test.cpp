// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>
#include <string>

#include "about/about_dialog.h"
#include "app/version.h"
#include "main_window_fixture.h"
#include "view/painting.h"

using namespace rules;

namespace {
constexpr int32_t Green = 0x00FF00, Magenta = 0xFF00FF, White = 0xFFFFFF;

// The point a fraction t of the way from a to b.
rules::CellPos Along(const rules::CellPos& a, const rules::CellPos& b, double t) {
  return {static_cast<int32_t>(std::lrint(a.x + (b.x - a.x) * t)),
          static_cast<int32_t>(std::lrint(a.y + (b.y - a.y) * t))};
}
}  // namespace

TEST_F(MainWindowTest, StartsWithAnEmptyBoardLaidOutForTheClientArea) {
  EXPECT_EQ(window->windowTitle(), "Kolom-Zet");
  EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
  EXPECT_EQ(window->picMain()->geometry(), QRect(0, 0, 614, 486));
  EXPECT_EQ(window->Surface().Width(), 614);
  EXPECT_EQ(window->Surface().Height(), 486);
  view::BoardLayout expected;
  view::LayoutBoard(expected, 614, 486);
  EXPECT_EQ(window->Layout().BoardLeft, expected.BoardLeft);
  EXPECT_EQ(window->Layout().BoardTop, expected.BoardTop);
  EXPECT_EQ(window->Layout().BoardBottom, expected.BoardBottom);
  EXPECT_TRUE(GameActive);
  EXPECT_EQ(window->SelectedCol(), 1);
  EXPECT_EQ(window->SelectorColumn(), 1);
  EXPECT_EQ(ColourAt(view::HoleCentre(1, Rows + 1)), HumanColour);
  ExpectHolesMatchBoard();
  EXPECT_EQ(window->picMain(), QApplication::focusWidget());
  EXPECT_FALSE(window->windowIcon().isNull());
}

// The two hidden controls exist from the start-up on, as the client area
// holds them: in their places, with their captions, never shown.
TEST_F(MainWindowTest, HiddenControlsAreMadeAtStartUp) {
  const QList<QPushButton*> buttons = window->ClientArea()->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0], window->cmdNewGame());
  EXPECT_EQ(buttons[0]->text(), "&Nieuw Spel");
  EXPECT_EQ(buttons[0]->geometry(), QRect(48, 368, 129, 33));
  EXPECT_TRUE(buttons[0]->isDefault());
  EXPECT_TRUE(buttons[0]->isHidden());
  const QList<QCheckBox*> checks = window->ClientArea()->findChildren<QCheckBox*>();
  ASSERT_EQ(checks.size(), 1);
  EXPECT_EQ(checks[0], window->Check1());
  EXPECT_EQ(checks[0]->text(), "Neutrale blokken invoegen");
  EXPECT_EQ(checks[0]->geometry(), QRect(360, 360, 193, 33));
  EXPECT_FALSE(checks[0]->isChecked());
  EXPECT_TRUE(checks[0]->isHidden());
  // The button starts a new game when clicked.
  random.Push(0.95);
  Drop(3);
  buttons[0]->click();
  EXPECT_EQ(Board(3, 1), 0);
  EXPECT_EQ(window->SelectedCol(), 1);
  EXPECT_TRUE(GameActive);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "&Spel");
  EXPECT_EQ(menus[1]->text(), "&Help");
  const QList<QAction*> spel = menus[0]->menu()->actions();
  ASSERT_EQ(spel.size(), 3);
  EXPECT_EQ(spel[0]->text(), "&Nieuw Spel");
  EXPECT_EQ(spel[0]->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_TRUE(spel[1]->isSeparator());
  EXPECT_EQ(spel[2]->text(), "&Afsluiten");
  const QList<QAction*> help = menus[1]->menu()->actions();
  ASSERT_EQ(help.size(), 1);
  EXPECT_EQ(help[0]->text(), "&Info");
  EXPECT_EQ(help[0]->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, SelectionMovesOncePerKeyDownIncludingRepeatsAndStopsAtTheEdges) {
  Press(Qt::Key_Left);  // at column 1 already
  EXPECT_EQ(window->SelectedCol(), 1);
  Press(Qt::Key_Right);
  EXPECT_EQ(window->SelectedCol(), 2);
  AutoRepeat(Qt::Key_Right);
  AutoRepeat(Qt::Key_Right);
  Release(Qt::Key_Right);
  EXPECT_EQ(window->SelectedCol(), 4);
  EXPECT_EQ(window->SelectorColumn(), 4);
  EXPECT_EQ(ColourAt(view::HoleCentre(4, Rows + 1)), HumanColour);
  EXPECT_EQ(ColourAt(view::HoleCentre(1, Rows + 1)), Green);
  for (int i = 0; i < 5; ++i) Tap(Qt::Key_Right);
  EXPECT_EQ(window->SelectedCol(), 7);
  EXPECT_EQ(random.Drawn(), 0);
}

// A held Down, in each form a window system repeats a key in: release/press
// pairs or presses only.
class HeldDownTest : public MainWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(HeldDownTest, DownDropsOnlyOnItsRealRelease) {
  const bool pairs = GetParam();
  random.Push(0.95);  // the computer's reply goes to column 7
  Press(Qt::Key_Down);
  for (int i = 0; i < 3; ++i) pairs ? AutoRepeat(Qt::Key_Down) : RepeatPressOnly(Qt::Key_Down);
  EXPECT_EQ(Board(1, 1), 0);
  EXPECT_EQ(HoleColour(1, 1), White);
  Release(Qt::Key_Down);
  EXPECT_EQ(Board(1, 1), HumanCode);
  EXPECT_EQ(Board(1, 2), 0);
  EXPECT_EQ(Board(7, 1), ComputerCode);
  EXPECT_EQ(random.Drawn(), 1);
  ExpectHolesMatchBoard();
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(RepeatForms, HeldDownTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "ReleasePressPairs" : "PressesOnly";
                         });

TEST_F(MainWindowTest, HumanWinDrawsTheLineErasesTheSelectorAndCongratulates) {
  SetUpHumanWinInColumn4();
  Drop(4);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Proficiat.\nU hebt gewonnen.");
  EXPECT_EQ(messages[0].title, "Kolom-Zet");
  EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(messages[0].buttons, QMessageBox::Ok);
  EXPECT_FALSE(messages[0].gameActive);
  EXPECT_EQ(messages[0].onScreen, messages[0].picture);  // shown before the box opens
  EXPECT_FALSE(GameActive);
  EXPECT_EQ(Board(4, 1), HumanCode);
  EXPECT_EQ(random.Drawn(), 0);  // the computer did not move
  // The magenta line runs from (1, 1) to (4, 1) over the pieces and the blue.
  for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
    EXPECT_EQ(ColourAt(Along(view::HoleCentre(1, 1), view::HoleCentre(4, 1), t)), Magenta) << t;
  EXPECT_EQ(ColourAt(view::HoleCentre(4, Rows + 1)), Green);  // selector erased
  EXPECT_EQ(window->SelectorColumn(), 4);                     // but still recorded there
}

TEST_F(MainWindowTest, ComputerWinEndsTheGameAndLaterKeysDoNothing) {
  SetUpComputerWinInColumn7();
  window->ResizeHandling();  // nothing to do: same size
  Drop(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "U hebt verloren.");
  EXPECT_EQ(messages[0].title, "Kolom-Zet");
  EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
  EXPECT_FALSE(messages[0].gameActive);
  EXPECT_EQ(messages[0].onScreen, messages[0].picture);
  EXPECT_EQ(Board(7, 4), ComputerCode);
  const rules::CellPos piece = view::HoleCentre(7, 4);  // the line covers its centre
  EXPECT_EQ(ColourAt({piece.x + window->Layout().HoleRadius / 2, piece.y}), ComputerColour);
  EXPECT_EQ(ColourAt(Along(view::HoleCentre(7, 4), view::HoleCentre(7, 1), 0.5)), Magenta);
  EXPECT_EQ(ColourAt(view::HoleCentre(1, Rows + 1)), Green);

  const QImage before = window->Surface().Image().copy();
  Tap(Qt::Key_Right);
  Tap(Qt::Key_Down);
  EXPECT_EQ(window->SelectedCol(), 1);
  EXPECT_EQ(Board(1, 2), 0);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(window->Surface().Image(), before);
}

TEST_F(MainWindowTest, FullColumnIsIgnored) {
  for (int16_t r = 1; r <= Rows; ++r) Board(1, r) = (r % 2) ? HumanCode : ComputerCode;
  const QImage before = window->Surface().Image().copy();
  Tap(Qt::Key_Down);
  EXPECT_EQ(random.Drawn(), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(GameActive);
  EXPECT_EQ(window->Surface().Image(), before);
  random.Push(0.0);
  Drop(2);  // another column still plays
  EXPECT_EQ(Board(2, 1), HumanCode);
}

// Neutral blocks fill the board without any reply; the human's last piece
// then ends in a draw: either the computer has no cell left, or it takes the
// last one.
TEST_F(MainWindowTest, DrawsReachedWithNeutralBlocks) {
  struct Case {
    int freeInColumn7;  // cells left for the human (and the computer)
    std::vector<double> randoms;
    bool computerPaints;
  } cases[] = {{1, {}, false}, {2, {0.95}, true}};
  for (const Case& c : cases) {
    Tap(Qt::Key_F2);
    messages.clear();
    FillWithNeutralBlocksLeaving(c.freeInColumn7);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(GameActive);
    EXPECT_EQ(HoleColour(3, 6), NeutralColour);
    for (double r : c.randoms) random.Push(r);
    Tap(Qt::Key_Down);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Gelijkspel, u hebt moedig gestreden.");
    EXPECT_EQ(messages[0].title, "Kolom-zet");
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(messages[0].gameActive);  // the game ends once the box is closed
    EXPECT_EQ(messages[0].onScreen, messages[0].picture) << "computer paints " << c.computerPaints;
    EXPECT_FALSE(GameActive);
    EXPECT_EQ(Board(7, 6), c.computerPaints ? ComputerCode : HumanCode);
    ExpectHolesMatchBoard();
    EXPECT_EQ(ColourAt(view::HoleCentre(7, Rows + 1)), HumanColour);  // selector stays
  }
}

TEST_F(MainWindowTest, ArrowsInTheMenuBarAreTheMenuBarsOwn) {
  Tap(Qt::Key_Alt);  // Alt alone puts the menu bar in keyboard mode
  ASSERT_EQ(QApplication::focusWidget(), window->menuBar());
  Tap(Qt::Key_Right);
  EXPECT_EQ(window->SelectedCol(), 1);
  Tap(Qt::Key_Escape);  // leaves the menu bar
  ASSERT_EQ(QApplication::focusWidget(), window->picMain());
  Tap(Qt::Key_Right);
  EXPECT_EQ(window->SelectedCol(), 2);
}

TEST_F(MainWindowTest, F2StartsAfreshInMidGame) {
  random.Push(0.95);
  Drop(3);
  ASSERT_EQ(Board(3, 1), HumanCode);
  Tap(Qt::Key_F2);
  for (int16_t c = 1; c <= Cols; ++c)
    for (int16_t r = 1; r <= Rows; ++r) EXPECT_EQ(Board(c, r), 0);
  EXPECT_TRUE(GameActive);
  EXPECT_EQ(window->SelectedCol(), 1);
  EXPECT_EQ(ColourAt(view::HoleCentre(1, Rows + 1)), HumanColour);
  EXPECT_EQ(ColourAt(view::HoleCentre(3, Rows + 1)), Green);
  ExpectHolesMatchBoard();
}

TEST_F(MainWindowTest, F2WorksWhateverHasTheFocus) {
  window->Check1()->show();
  window->Check1()->setFocus();
  random.Push(0.95);
  Tap(Qt::Key_Down);  // key preview: the drop works with the check box focused
  EXPECT_EQ(Board(1, 1), HumanCode);
  Tap(Qt::Key_F2);
  EXPECT_EQ(Board(1, 1), 0);
  window->Check1()->hide();
}

TEST_F(MainWindowTest, ResizeInMidGameRepaintsEveryPieceAtItsNewCentre) {
  random.Push(0.95);
  random.Push(0.95);
  Drop(3);
  Drop(3);
  window->Check1()->setChecked(true);
  Drop(5);  // a neutral block
  window->Check1()->setChecked(false);
  const QSize frame = window->size() - window->ClientArea()->size();
  window->resize(QSize(900, 700) + frame);
  QApplication::processEvents();
  ASSERT_EQ(window->ClientArea()->size(), QSize(900, 700));
  EXPECT_EQ(window->Surface().Width(), 900);
  view::BoardLayout expected;
  view::LayoutBoard(expected, 900, 700);
  EXPECT_EQ(window->Layout().BoardRight, expected.BoardRight);
  EXPECT_EQ(window->Layout().BoardBottom, expected.BoardBottom);
  ExpectHolesMatchBoard();
  EXPECT_EQ(HoleColour(5, 1), NeutralColour);
  EXPECT_EQ(ColourAt(view::HoleCentre(5, Rows + 1)), HumanColour);
  EXPECT_TRUE(GameActive);
}

// Every paint event picMain receives, with the picture it had to show then.
class PaintRecorder : public QObject {
 public:
  PaintRecorder(QWidget* widget, const view::Surface& surface) : surface_(surface) {
    widget->installEventFilter(this);
  }
  struct Paint {
    QRegion region;
    QImage picture;
  };
  std::vector<Paint> paints;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      paints.push_back({static_cast<QPaintEvent*>(event)->region(), surface_.Image().copy()});
    }
    return false;
  }

 private:
  const view::Surface& surface_;
};

// A resize shows the new picture once, when it is finished: neither the old
// picture nor a board without its pieces reaches the screen on the way.
TEST_F(MainWindowTest, ResizePaintsTheFinishedPictureOnce) {
  random.Push(0.95);
  Drop(3);
  const QSize frame = window->size() - window->ClientArea()->size();
  for (const QSize client : {QSize(900, 700), QSize(899, 700), QSize(500, 400)}) {
    PaintRecorder recorder(window->picMain(), window->Surface());
    window->resize(client + frame);
    QApplication::processEvents();
    ASSERT_EQ(window->Surface().Image().size(), client);
    ASSERT_EQ(recorder.paints.size(), 1u) << client.width();
    EXPECT_EQ(recorder.paints[0].region, QRegion(window->picMain()->rect()));
    EXPECT_EQ(recorder.paints[0].picture, window->Surface().Image());
    ExpectHolesMatchBoard();
  }
}

// A win decided inside a resize's event pass: the box opens over the picture
// it announces, and the finished picture for the new size follows once.
TEST_F(MainWindowTest, OutcomeDuringAResizeIsShownBeforeItsMessage) {
  SetUpHumanWinInColumn4();
  SelectColumn(4);
  PaintRecorder recorder(window->picMain(), window->Surface());
  QCoreApplication::postEvent(QApplication::focusWidget(),
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
  window->ClientArea()->resize(700, 560);
  QApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(recorder.paints.size(), 2u);
  EXPECT_EQ(recorder.paints[0].picture, messages[0].picture);
  EXPECT_EQ(recorder.paints[1].region, window->picMain()->visibleRegion());
  EXPECT_EQ(recorder.paints[1].picture, window->Surface().Image());
}

// The picture does not show the focus: losing it to the menu bar and
// getting it back repaints nothing.
TEST_F(MainWindowTest, FocusMovingAwayAndBackRepaintsNothing) {
  PaintRecorder recorder(window->picMain(), window->Surface());
  Tap(Qt::Key_Alt);
  ASSERT_EQ(QApplication::focusWidget(), window->menuBar());
  Tap(Qt::Key_Escape);
  ASSERT_EQ(QApplication::focusWidget(), window->picMain());
  QApplication::processEvents();
  EXPECT_TRUE(recorder.paints.empty());
}

TEST_F(MainWindowTest, ResizeToNothingAndBackRepaintsFromTheBoard) {
  random.Push(0.0);
  Drop(4);
  window->ClientArea()->resize(0, 0);  // a minimised client area
  EXPECT_EQ(window->Surface().Width(), 0);
  EXPECT_EQ(window->Layout().BoardRight, 0);
  const QSize frame = window->size() - QSize(614, 486);
  window->resize(QSize(700, 500) + frame);
  QApplication::processEvents();
  ASSERT_EQ(window->ClientArea()->size(), QSize(700, 500));
  EXPECT_EQ(window->Surface().Width(), 700);
  ExpectHolesMatchBoard();
  EXPECT_EQ(Board(4, 1), HumanCode);
  EXPECT_EQ(Board(1, 1), ComputerCode);
}

TEST_F(MainWindowTest, ResizeToTheSameSizePaintsNothing) {
  const qint64 before = window->Surface().Image().cacheKey();
  QResizeEvent same(window->ClientArea()->size(), window->ClientArea()->size());
  QApplication::sendEvent(window->ClientArea(), &same);
  window->ResizeHandling();
  EXPECT_EQ(window->Surface().Image().cacheKey(), before);
}

TEST_F(MainWindowTest, ResizeAfterTheGameEndedDropsTheWinLinesAndKeepsItOver) {
  SetUpHumanWinInColumn4();
  Drop(4);
  ASSERT_FALSE(GameActive);
  const QSize frame = window->size() - window->ClientArea()->size();
  window->resize(QSize(700, 500) + frame);
  QApplication::processEvents();
  ExpectHolesMatchBoard();
  const auto mid = Along(view::HoleCentre(2, 1), view::HoleCentre(3, 1), 0.5);
  EXPECT_NE(ColourAt(mid), Magenta);
  EXPECT_EQ(ColourAt(view::HoleCentre(4, Rows + 1)), HumanColour);
  EXPECT_FALSE(GameActive);
}

TEST_F(MainWindowTest, F1OpensTheAboutDialogWithTheProgramsNameVersionAndIcon) {
  QString title, name, version;
  bool hasIcon = false;
  about.LookWith([&](about::About& dialog) {
    title = dialog.windowTitle();
    name = dialog.Label2()->text();
    version = dialog.Label3()->text();
    hasIcon = !dialog.ProgIcon()->pixmap().isNull();
  });
  Tap(Qt::Key_F1);
  about.LookWith({});
  EXPECT_EQ(about.Shown(), 1);
  EXPECT_EQ(title, "About Kolom-Zet");
  EXPECT_EQ(name, "Kolom-Zet");
  EXPECT_EQ(version, QString("Versie ") + app::Version);  // project()'s version
  EXPECT_TRUE(hasIcon);
  EXPECT_TRUE(GameActive);  // the game is untouched
}

// A drop waiting while the window is resized runs inside the resize handling,
// before the board is repainted: it must still paint into the old picture
// (its hole, up to its outline), not flood the whole surface.
TEST_F(MainWindowTest, DropHandledDuringAResizeFillsOnlyItsHole) {
  SetUpHumanWinInColumn4();
  SelectColumn(4);
  const rules::CellPos between = Along(view::HoleCentre(5, 1), view::HoleCentre(5, 2), 0.5);
  QCoreApplication::postEvent(QApplication::focusWidget(),
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
  window->ClientArea()->resize(700, 560);  // the waiting release runs in here
  ASSERT_EQ(messages.size(), 1u);
  const QImage& shown = messages[0].picture;
  EXPECT_EQ(view::FromQRgb(shown.pixel(between.x, between.y)), 0xFF0000);  // still blue
  EXPECT_EQ(shown.size(), QSize(700, 560));
  // Afterwards the board is laid out for the new size with every piece.
  ExpectHolesMatchBoard();
}
