// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's turns as the player meets them: what reaches the screen, what
// the board tells and which box opens, in that order, for every way a turn
// can end.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/pic_main.h"
#include "main_window_fixture.h"
#include "view/painting.h"

using namespace rules;

namespace {

constexpr int32_t Green = 0x00FF00, Magenta = 0xFF00FF, White = 0xFFFFFF;

// One thing the player met: a picture on picMain, the board's news, or a box.
struct Met {
  enum class Kind { Paint, News, Box } kind;
  QImage picture;    // a paint's picture
  std::string text;  // a box's text
  bool gameActive;   // whether the game was on then
};

class GameTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->picMain()->installEventFilter(&paints);
  }
  app::Seams WindowSeams() override {
    app::Seams seams = MainWindowTest::WindowSeams();
    seams.sendAccessibilityEvent = [this](QAccessibleEvent& event) {
      // One piece of news is one description change (with its value change
      // of a number), one announcement, or one value change of text.
      const bool text =
          event.type() == QAccessible::ValueChanged &&
          static_cast<QAccessibleValueChangeEvent&>(event).value().typeId() == QMetaType::QString;
      const bool news = event.type() == QAccessible::DescriptionChanged || text
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
                        || event.type() == QAccessible::Announcement
#endif
          ;
      if (news) met.push_back({Met::Kind::News, {}, {}, GameActive});
    };
    return seams;
  }
  void RecordMessage(QMessageBox& box) override {
    met.push_back({Met::Kind::Box, {}, box.text().toStdString(), GameActive});
  }

  // The kinds met since the last call, as letters: P(aint), N(ews), B(ox).
  std::string Kinds() const {
    std::string kinds;
    for (const Met& m : met)
      kinds += m.kind == Met::Kind::Paint ? 'P' : m.kind == Met::Kind::News ? 'N' : 'B';
    return kinds;
  }
  static int32_t HoleIn(const QImage& picture, int16_t col, int16_t row) {
    const rules::CellPos centre = view::HoleCentre(col, row);
    return view::FromQRgb(picture.pixel(centre.x, centre.y));
  }
  int32_t MidpointIn(const QImage& picture, rules::CellPos a, rules::CellPos b) const {
    const rules::CellPos from =
        view::HoleCentre(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y));
    const rules::CellPos to =
        view::HoleCentre(static_cast<int16_t>(b.x), static_cast<int16_t>(b.y));
    return view::FromQRgb(picture.pixel((from.x + to.x) / 2, (from.y + to.y) / 2));
  }
  static int32_t SelectorIn(const QImage& picture, int16_t col) {
    return HoleIn(picture, col, static_cast<int16_t>(Rows + 1));
  }

  class PaintWatch : public QObject {
   public:
    explicit PaintWatch(GameTest& test) : test_(test) {}

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        test_.met.push_back(
            {Met::Kind::Paint, test_.window->Surface().Image().copy(), {}, GameActive});
      }
      return false;
    }

   private:
    GameTest& test_;
  };

  std::vector<Met> met;
  PaintWatch paints{*this};
};

// The human's piece shows, then the computer's; then the board tells both.
TEST_F(GameTest, ReplyShowsAfterTheHumansPieceAndIsToldOnce) {
  SelectColumn(4);
  met.clear();
  random.Push(0.3);  // the computer answers in column 3
  Tap(Qt::Key_Down);
  ASSERT_EQ(Kinds(), "PPN");
  EXPECT_EQ(HoleIn(met[0].picture, 4, 1), HumanColour);
  EXPECT_EQ(HoleIn(met[0].picture, 3, 1), White);
  EXPECT_EQ(HoleIn(met[1].picture, 4, 1), HumanColour);
  EXPECT_EQ(HoleIn(met[1].picture, 3, 1), ComputerColour);
  EXPECT_EQ(SelectorIn(met[1].picture, 4), HumanColour);
  EXPECT_TRUE(met[2].gameActive);
  EXPECT_EQ(Board(3, 1), ComputerCode);
}

// Each way a turn ends: the finished picture is on the screen and the board
// has told the outcome before the box opens; a win or a loss ends the game
// before its box, a draw once the box is closed.
TEST_F(GameTest, OutcomeShowsItsPictureThenTellsThenOpensItsBox) {
  struct Case {
    const char* name;
    std::function<void()> setUp;  // ends with the column to drop in selected
    std::vector<double> randoms;
    std::string kinds;  // what the player meets after the release of Down
    std::string box;
    bool activeAtBox;
    // The last picture before the box.
    std::function<void(const QImage&)> expectPicture;
  };
  const Case cases[] = {
      {"the human wins",
       [this] {
         SetUpHumanWinInColumn4();
         SelectColumn(4);
       },
       {},
       "PPNB",
       "Proficiat.\nU hebt gewonnen.",
       false,
       [this](const QImage& picture) {
         const rules::CellPos piece = view::HoleCentre(4, 1);  // the line covers its centre
         EXPECT_EQ(
             view::FromQRgb(picture.pixel(piece.x, piece.y + window->Layout().HoleRadius / 2)),
             HumanColour);
         EXPECT_EQ(MidpointIn(picture, {1, 1}, {4, 1}), Magenta);
         EXPECT_EQ(SelectorIn(picture, 4), Green);
       }},
      {"the computer wins",
       [this] { SetUpComputerWinInColumn7(); },
       {},
       "PPNB",
       "U hebt verloren.",
       false,
       [this](const QImage& picture) {
         EXPECT_EQ(HoleIn(picture, 1, 1), HumanColour);
         EXPECT_EQ(MidpointIn(picture, {7, 4}, {7, 3}), Magenta);
         const rules::CellPos piece = view::HoleCentre(7, 4);
         EXPECT_EQ(
             view::FromQRgb(picture.pixel(piece.x + window->Layout().HoleRadius / 2, piece.y)),
             ComputerColour);
         EXPECT_EQ(SelectorIn(picture, 1), Green);
       }},
      {"the computer's piece fills the board",
       [this] { FillWithNeutralBlocksLeaving(2); },
       {0.95},
       "PPNB",
       "Gelijkspel, u hebt moedig gestreden.",
       true,
       [this](const QImage& picture) {
         EXPECT_EQ(HoleIn(picture, 7, 5), HumanColour);
         EXPECT_EQ(HoleIn(picture, 7, 6), ComputerColour);
         EXPECT_EQ(SelectorIn(picture, 7), HumanColour);
         ExpectHolesMatchBoard();
       }},
      {"the human's piece fills the board",
       [this] { FillWithNeutralBlocksLeaving(1); },
       {},
       "PNB",
       "Gelijkspel, u hebt moedig gestreden.",
       true,
       [this](const QImage& picture) {
         EXPECT_EQ(HoleIn(picture, 7, 6), HumanColour);
         EXPECT_EQ(SelectorIn(picture, 7), HumanColour);
         ExpectHolesMatchBoard();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(Qt::Key_F2);
    c.setUp();
    for (double r : c.randoms) random.Push(r);
    met.clear();
    Tap(Qt::Key_Down);
    ASSERT_EQ(Kinds(), c.kinds);
    const Met& box = met.back();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.gameActive, c.activeAtBox);
    c.expectPicture(met[met.size() - 3].picture);
    EXPECT_EQ(met[met.size() - 3].picture, window->Surface().Image()) << "painted after its paint";
    EXPECT_FALSE(GameActive);
  }
}

// A new game, also in the middle of one: the empty board with the selector
// over column 1 shows, and then it is told.
TEST_F(GameTest, NewGameStartsAfreshFromAnyColumn) {
  random.Push(0.3);
  Drop(5);
  SelectColumn(6);
  met.clear();
  Tap(Qt::Key_F2);
  ASSERT_EQ(Kinds(), "PN");
  EXPECT_EQ(window->SelectedCol(), 1);
  EXPECT_EQ(window->SelectorColumn(), 1);
  EXPECT_TRUE(GameActive);
  EXPECT_EQ(met[0].picture, FreshPicture(window->Surface().Width(), window->Surface().Height(), 1));
  for (int16_t col = 1; col <= Cols; ++col) EXPECT_EQ(Board(col, 1), 0) << col;
}

}  // namespace
