// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as a screen reader sees it on the offscreen platform: the
// board's accessible object, the events it sends on every change, the
// controls it offers, and the About window's button. The board's events are
// caught where the program hands them to Qt: offscreen Qt has no
// accessibility, so it would drop them before any update handler saw them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSysInfo>
#include <functional>
#include <string>
#include <vector>

#include "about/about_dialog.h"
#include "app/board_accessible.h"
#include "app/version.h"
#include "main_window_fixture.h"

using namespace rules;

namespace {

struct SentEvent {
  QAccessible::Event type;
  QObject* object;
  QString description;          // of the sender, as the event went out
  int value;                    // its value, for a value change
  QString valueText;            // its value as text, for a value change of text
  QString message;              // its text, for an announcement
  QAccessibleInterface* iface;  // what it was of
};

SentEvent Recorded(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  int value = -1;
  QString valueText;
  if (event->type() == QAccessible::ValueChanged) {
    const QVariant changed = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    value = changed.toInt();
    if (changed.typeId() == QMetaType::QString) valueText = changed.toString();
  }
  QString message;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QAccessible::Announcement) {
    message = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
  }
#endif
  return {event->type(),
          event->object(),
          iface != nullptr ? iface->text(QAccessible::Description) : QString(),
          value,
          valueText,
          message,
          iface};
}

bool OnLabelPath() {
  return app::BoardSpeechPath() == app::SpeechPath::LabelReread;
}

const char* const StartText = "Nieuw spel. U speelt met rood. Kolom 1: zes vrij.";
const char* const AgainText = "Druk op F2 voor een nieuw spel.";

class BoardAccessibleTest : public MainWindowTest {
 protected:
  void SetUp() override {
    sent.clear();
    lastValue = -1;  // a new window counts afresh
    MainWindowTest::SetUp();
  }
  app::Seams WindowSeams() override {
    app::Seams seams = MainWindowTest::WindowSeams();
    seams.sendAccessibilityEvent = [this](QAccessibleEvent& event) {
      sent.push_back(Recorded(&event));
      QAccessible::updateAccessibility(&event);  // what the program does without the seam
    };
    return seams;
  }
  void RecordMessage(QMessageBox& box) override {
    messages.push_back({box.text().toStdString(),
                        box.windowTitle().toStdString(),
                        box.icon(),
                        box.standardButtons(),
                        GameActive,
                        {},
                        {}});
    toldBeforeBox.push_back(BoardIface()->text(QAccessible::Description).toStdString());
  }

  QAccessibleInterface* BoardIface() const {
    return QAccessible::queryAccessibleInterface(window->picMain());
  }
  std::string Description() const {
    return BoardIface()->text(QAccessible::Description).toStdString();
  }

  // What the board announced since the last call: one text per announcement.
  // On the label path each is a description change followed by a value
  // change of picMain with a new value; on the announcement path an
  // announcement of the board's new description, and no other event; on the
  // description path a description change.
  std::vector<std::string> Announced() {
    std::vector<std::string> texts;
    const std::vector<SentEvent> sent = std::exchange(this->sent, {});
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i].object != window->picMain()) continue;
      switch (app::BoardSpeechPath()) {
        case app::SpeechPath::LabelReread:
          if (sent[i].type != QAccessible::DescriptionChanged) continue;
          EXPECT_TRUE(i + 1 < sent.size() && sent[i + 1].type == QAccessible::ValueChanged &&
                      sent[i + 1].object == window->picMain())
              << "a description change without its value change";
          if (i + 1 < sent.size()) {
            EXPECT_GT(sent[i + 1].value, lastValue);
            lastValue = sent[i + 1].value;
          }
          texts.push_back(sent[i].description.toStdString());
          break;
        case app::SpeechPath::Announcement:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
          if (sent[i].type != QAccessible::Announcement) {
            ADD_FAILURE() << "event " << sent[i].type << " beside the announcements";
            continue;
          }
          EXPECT_EQ(sent[i].message, sent[i].description) << "an announcement of another text";
          texts.push_back(sent[i].message.toStdString());
#endif
          break;
        case app::SpeechPath::DescriptionChange:
          EXPECT_EQ(sent[i].type, QAccessible::DescriptionChanged);
          texts.push_back(sent[i].description.toStdString());
          break;
        case app::SpeechPath::UiaNotification:
          // A value change of text, which UI Automation raises as a
          // notification, and no other event.
          if (sent[i].type != QAccessible::ValueChanged) {
            ADD_FAILURE() << "event " << sent[i].type << " beside the value changes";
            continue;
          }
          EXPECT_EQ(sent[i].valueText, sent[i].description) << "a value of another text";
          texts.push_back(sent[i].valueText.toStdString());
          break;
      }
    }
    return texts;
  }

  std::vector<SentEvent> sent;  // every event the window sent, in order
  std::vector<std::string> toldBeforeBox;
  int lastValue = -1;
};

using Texts = std::vector<std::string>;

TEST_F(BoardAccessibleTest, BoardIsACanvasNamedSpeelbordThatTellsTheNewGame) {
  ASSERT_NE(BoardIface(), nullptr);
  EXPECT_EQ(BoardIface()->role(), QAccessible::Canvas);
  EXPECT_EQ(BoardIface()->text(QAccessible::Name), "Speelbord");
  EXPECT_EQ(Description(), StartText);
  const Texts told = Announced();
  if (app::BoardSpeechPath() == app::SpeechPath::Announcement ||
      app::BoardSpeechPath() == app::SpeechPath::UiaNotification) {
    // The new game at start-up comes before the window is active: the
    // screen reader reads the board's description when the focus comes.
    EXPECT_EQ(told, Texts{});
  } else {
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), StartText);
  }
  const auto labels = BoardIface()->relations(QAccessible::Label);
  if (!OnLabelPath()) {
    // Only the description: a label would be read again as the screen
    // reader first read it.
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(BoardIface()->valueInterface(), nullptr);
    return;
  }
  // The state also labels the board: a screen reader that reads the focused
  // board again after a value change reads its label.
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), StartText);
  EXPECT_EQ(labels[0].first->relations(QAccessible::Labelled).value(0).first, BoardIface());
  ASSERT_NE(BoardIface()->valueInterface(), nullptr);
}

TEST(BoardSpeechPath, ByTheQtThatRunsAndWhatTheProgramWasBuiltWith) {
  struct Case {
    QVersionNumber qt;
    bool builtWithAnnouncements;
    app::SpeechPath path;
  } cases[] = {
      {QVersionNumber(6, 4, 2), false, app::SpeechPath::LabelReread},
      {QVersionNumber(6, 7, 3), false, app::SpeechPath::LabelReread},
      {QVersionNumber(6, 8, 0), true, app::SpeechPath::Announcement},
      {QVersionNumber(6, 11, 0), true, app::SpeechPath::Announcement},
      {QVersionNumber(7, 0), true, app::SpeechPath::Announcement},
      // Built on an older Qt, run on a newer one.
      {QVersionNumber(6, 8, 2), false, app::SpeechPath::DescriptionChange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::SpeechPathFor(c.qt, c.builtWithAnnouncements), c.path)
        << c.qt.toString().toStdString() << (c.builtWithAnnouncements ? " with" : " without");
  }
  // Windows' screen readers listen on UI Automation, whatever the Qt.
  if (QSysInfo::productType() == QLatin1String("windows")) {
    EXPECT_EQ(app::BoardSpeechPath(), app::SpeechPath::UiaNotification);
  } else {
    EXPECT_EQ(app::BoardSpeechPath(),
              app::SpeechPathFor(QLibraryInfo::version(), QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)));
  }
}

TEST_F(BoardAccessibleTest, SelectionTellsEachColumnAndNothingAtTheEdges) {
  Announced();
  Tap(Qt::Key_Left);  // at column 1 already
  EXPECT_EQ(Announced(), Texts{});
  SetBoardCells({{3, 1, ComputerCode}});
  for (int i = 0; i < 6; ++i) Tap(Qt::Key_Right);
  EXPECT_EQ(Announced(),
            (Texts{"Kolom 2: zes vrij.", "Kolom 3: één geel, vijf vrij.", "Kolom 4: zes vrij.",
                   "Kolom 5: zes vrij.", "Kolom 6: zes vrij.", "Kolom 7: zes vrij."}));
  Tap(Qt::Key_Right);  // at column 7
  EXPECT_EQ(Announced(), Texts{});
  EXPECT_EQ(Description(), "Kolom 7: zes vrij.");
}

// A magnifier follows the selector: each Left and Right makes the place above
// the new column the selected one, with one selection event, before the
// news; the place lies over the disc, also after a resize, which selects
// nothing. The places are no controls: not focusable, and named for their
// column.
TEST_F(BoardAccessibleTest, SelectedPlaceFollowsTheSelectorDiscForAMagnifier) {
  QAccessibleInterface* board = BoardIface();
  ASSERT_EQ(board->childCount(), Cols);
  for (int i = 0; i < Cols; ++i) {
    QAccessibleInterface* place = board->child(i);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->role(), QAccessible::ListItem);
    EXPECT_EQ(place->text(QAccessible::Name), QString("Kolom %1").arg(i + 1));
    EXPECT_TRUE(place->state().selectable);
    EXPECT_FALSE(place->state().focusable);
    EXPECT_EQ(place->parent(), board);
    EXPECT_EQ(board->indexOfChild(place), i);
  }
  ExpectSelectedPlaceOverTheDisc(1);
  // Which place each selection event was of, and where the news came.
  const auto selections = [this, board] {
    std::vector<int> places;
    for (const SentEvent& e : std::exchange(sent, {})) {
      if (e.type == QAccessible::SelectionAdd) {
        places.push_back(board->indexOfChild(e.iface) + 1);
      } else if (e.object == window->picMain() &&
                 (e.type == QAccessible::DescriptionChanged || e.type == QAccessible::ValueChanged
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
                  || e.type == QAccessible::Announcement
#endif
                  )) {
        if (places.empty() || places.back() != 0) places.push_back(0);  // 0: the news
      }
    }
    return places;
  };
  sent.clear();
  Tap(Qt::Key_Left);  // at column 1 already
  EXPECT_EQ(selections(), std::vector<int>{});
  for (int col = 2; col <= Cols; ++col) {
    Tap(Qt::Key_Right);
    EXPECT_EQ(selections(), (std::vector<int>{col, 0})) << col;
    ExpectSelectedPlaceOverTheDisc(col);
  }
  Tap(Qt::Key_Right);  // at column 7
  EXPECT_EQ(selections(), std::vector<int>{});
  Tap(Qt::Key_Left);
  EXPECT_EQ(selections(), (std::vector<int>{6, 0}));
  window->ClientArea()->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(selections(), std::vector<int>{});
  ExpectSelectedPlaceOverTheDisc(6);
  Tap(Qt::Key_F2);  // a new game brings the selector back to column 1
  EXPECT_EQ(selections(), (std::vector<int>{1, 0}));
  ExpectSelectedPlaceOverTheDisc(1);
}

// One announcement per change, telling what the board then holds. Each case
// starts from a fresh window.
TEST_F(BoardAccessibleTest, EveryChangeIsAnnouncedOnceWithWhatTheBoardHolds) {
  struct Case {
    const char* name;
    std::function<void()> arrange;  // not announced
    std::function<void()> act;
    std::string text;  // announced once, and the description afterwards
  } cases[] = {
      {"drop and the computer's reply", [this] { random.Push(0.95); },
       [this] { Tap(Qt::Key_Down); },
       "U speelt kolom 1, rij 1. De computer speelt kolom 7, rij 1. "
       "Kolom 1: één rood, vijf vrij."},
      {"reply in the same column",
       [this] {
         SetBoardCells({{2, 1, ComputerCode}, {2, 2, ComputerCode}, {2, 3, ComputerCode}});
         SelectColumn(3);
       },
       [this] { Tap(Qt::Key_Down); },  // the computer completes four in column 2
       "U speelt kolom 3, rij 1. De computer speelt kolom 2, rij 4. U hebt verloren. De "
       "computer heeft vier op een rij: kolom 2 rij 1, kolom 2 rij 2, kolom 2 rij 3 en kolom 2 "
       "rij 4. Druk op F2 voor een nieuw spel."},
      {"full column refuses the drop",
       [] {
         for (int16_t r = 1; r <= Rows; ++r) Board(1, r) = (r % 2) ? HumanCode : ComputerCode;
       },
       [this] { Tap(Qt::Key_Down); },
       "Kolom 1 is vol, kies een andere kolom. Kolom 1: drie rood, drie geel, vol."},
      {"neutral block", [this] { window->Check1()->setChecked(true); },
       [this] { Tap(Qt::Key_Down); }, "Blok in kolom 1, rij 1. Kolom 1: één blok, vijf vrij."},
      {"human win with its line",
       [this] {
         SetUpHumanWinInColumn4();
         SelectColumn(4);
       },
       [this] { Tap(Qt::Key_Down); },
       std::string("U speelt kolom 4, rij 1. U hebt gewonnen met vier op een rij: kolom 1 rij 1, "
                   "kolom 2 rij 1, kolom 3 rij 1 en kolom 4 rij 1. ") +
           AgainText},
      {"F2 in mid-game",
       [this] {
         random.Push(0.95);
         Drop(3);
       },
       [this] { Tap(Qt::Key_F2); }, StartText},
      {"F2 at the start tells the new game again", [] {}, [this] { Tap(Qt::Key_F2); }, StartText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange();
    Announced();
    c.act();
    EXPECT_EQ(Announced(), Texts{c.text});
    EXPECT_EQ(Description(), c.text);
  }
}

TEST_F(BoardAccessibleTest, OutcomeIsToldBeforeItsBoxAndStaysThroughAResize) {
  SetUpComputerWinInColumn7();
  Drop(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "U hebt verloren.");
  const std::string lost =
      std::string(
          "U speelt kolom 1, rij 1. De computer speelt kolom 7, rij 4. U hebt verloren. "
          "De computer heeft vier op een rij: kolom 7 rij 1, kolom 7 rij 2, kolom 7 rij 3 "
          "en kolom 7 rij 4. ") +
      AgainText;
  EXPECT_EQ(toldBeforeBox, Texts{lost});
  Announced();
  Tap(Qt::Key_Right);  // the game is over: nothing moves, nothing is told
  EXPECT_EQ(Announced(), Texts{});
  window->ClientArea()->resize(700, 500);
  EXPECT_EQ(Announced(), Texts{});
  EXPECT_EQ(Description(), lost);
}

// A resize is no move: three of them after a drop tell nothing, and the
// board still reads the drop.
TEST_F(BoardAccessibleTest, ResizesTellNothing) {
  random.Push(0.95);
  Drop(2);
  const std::string dropped =
      "U speelt kolom 2, rij 1. De computer speelt kolom 7, rij 1. Kolom 2: één rood, vijf vrij.";
  EXPECT_EQ(Description(), dropped);
  Announced();
  const QSize frame = window->size() - window->ClientArea()->size();
  for (const QSize client : {QSize(800, 600), QSize(500, 400), QSize(1200, 900)}) {
    window->resize(client + frame);
    QApplication::processEvents();
    ASSERT_EQ(window->ClientArea()->size(), client);
  }
  EXPECT_EQ(Announced(), Texts{});
  EXPECT_EQ(Description(), dropped);
}

// The same news twice is told twice: a player who presses Down on a full
// column again hears why nothing dropped again.
TEST_F(BoardAccessibleTest, TheSameNewsAgainIsToldAgain) {
  for (int16_t r = 1; r <= Rows; ++r) Board(1, r) = (r % 2) ? HumanCode : ComputerCode;
  Announced();
  Tap(Qt::Key_Down);
  Tap(Qt::Key_Down);
  const std::string full =
      "Kolom 1 is vol, kies een andere kolom. Kolom 1: drie rood, drie geel, vol.";
  EXPECT_EQ(Announced(), (Texts{full, full}));
}

// Both ways to a draw: the computer takes the last cell, or none is left for it.
TEST_F(BoardAccessibleTest, DrawIsToldWithTheMovesThatFilledTheBoard) {
  struct Case {
    int freeInColumn7;
    std::vector<double> randoms;
    std::string text;
  } cases[] = {
      {1, {}, std::string("U speelt kolom 7, rij 6. Gelijkspel: het bord is vol. ") + AgainText},
      {2,
       {0.95},
       std::string("U speelt kolom 7, rij 5. De computer speelt kolom 7, rij 6. Gelijkspel: het "
                   "bord is vol. ") +
           AgainText},
  };
  for (const Case& c : cases) {
    Tap(Qt::Key_F2);
    messages.clear();
    toldBeforeBox.clear();
    FillWithNeutralBlocksLeaving(c.freeInColumn7);
    for (double r : c.randoms) random.Push(r);
    Announced();
    Tap(Qt::Key_Down);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Gelijkspel, u hebt moedig gestreden.");
    EXPECT_EQ(toldBeforeBox, Texts{c.text});
    EXPECT_EQ(Announced(), Texts{c.text});
  }
}

TEST_F(BoardAccessibleTest, HiddenControlsAreNotOffered) {
  QAccessibleInterface* client = QAccessible::queryAccessibleInterface(window->ClientArea());
  ASSERT_NE(client, nullptr);
  ASSERT_EQ(client->childCount(), 1);
  EXPECT_EQ(client->child(0)->object(), window->picMain());
  EXPECT_EQ(client->indexOfChild(BoardIface()), 0);
  QAccessibleInterface* check = QAccessible::queryAccessibleInterface(window->Check1());
  EXPECT_EQ(client->indexOfChild(check), -1);
  // Shown, a control is offered again.
  window->Check1()->show();
  EXPECT_EQ(client->childCount(), 2);
  EXPECT_NE(client->indexOfChild(check), -1);
  window->Check1()->hide();
  EXPECT_EQ(client->childCount(), 1);
}

TEST_F(BoardAccessibleTest, AboutReadsNameVersionAndCopyrightWithOkAsAButtonThatCloses) {
  QString dialogName;
  QStringList texts;
  QAccessibleInterface* ok = nullptr;
  bool closedByPress = false;
  about.LookWith([&](about::About& dialog) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
    dialogName = iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i) {
      QAccessibleInterface* child = iface->child(i);
      if (child->object() == dialog.QuitLabel()) {
        ok = child;
      } else if (child->role() == QAccessible::StaticText) {
        texts << child->text(QAccessible::Name);
      }
    }
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_EQ(ok->text(QAccessible::Name), "OK");
    EXPECT_TRUE(ok->state().focusable);
    ASSERT_NE(ok->actionInterface(), nullptr);
    EXPECT_TRUE(
        ok->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    closedByPress = !dialog.isVisible();
    if (dialog.isVisible()) dialog.reject();
  });
  Tap(Qt::Key_F1);
  about.LookWith({});
  EXPECT_EQ(dialogName, QString("About Kolom-Zet, Versie ") + app::Version);
  EXPECT_EQ(texts, (QStringList{"Kolom-Zet", QString("Versie ") + app::Version,
                                "\u00A9 2026 het Kolom-Zet-team"}));
  EXPECT_TRUE(closedByPress);
}

}  // namespace
