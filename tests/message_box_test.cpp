// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The outcome boxes, shown for real on the offscreen platform: wide enough
// for a title bar to show their title whole, their words and buttons as given,
// and their words offered to a screen reader as text to read, not a control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/message_box.h"

namespace {

struct Outcome {
  const char* name;
  const char* text;
  const char* title;
  app::MessageIcon icon;
  QMessageBox::Icon boxIcon;
};

// Names the case in test listings, which would otherwise show its bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << outcome.name;
}

class MessageBoxTest : public testing::TestWithParam<Outcome> {};

TEST_P(MessageBoxTest, IsWideEnoughForItsTitle) {
  const Outcome& outcome = GetParam();
  int shownWidth = 0;
  const app::MessageBoxRunner look = [&](QMessageBox& box) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    shownWidth = box.width();
    EXPECT_EQ(box.text().toStdString(), outcome.text);
    EXPECT_EQ(box.windowTitle().toStdString(), outcome.title);
    EXPECT_EQ(box.icon(), outcome.boxIcon);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
    box.close();
  };
  app::ShowMessage(nullptr, outcome.text, outcome.title, outcome.icon, look);
  EXPECT_GE(shownWidth, 240);
}

// Orca leaves a focusable label out of what it reads of a dialog: the box's
// words must be a label that takes no focus, and the only one with words.
TEST_P(MessageBoxTest, OffersItsWordsAsTextNotAControl) {
  const Outcome& outcome = GetParam();
  QAccessible::setActive(true);
  int labelsWithWords = 0;
  const app::MessageBoxRunner look = [&](QMessageBox& box) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (QLabel* label : box.findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      ++labelsWithWords;
      EXPECT_EQ(label->text().toStdString(), outcome.text);
      EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
      ASSERT_NE(accessible, nullptr);
      EXPECT_EQ(accessible->role(), QAccessible::StaticText);
      EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), outcome.text);
      EXPECT_FALSE(accessible->state().focusable);
      EXPECT_TRUE(accessible->relations().isEmpty());
    }
    box.close();
  };
  app::ShowMessage(nullptr, outcome.text, outcome.title, outcome.icon, look);
  EXPECT_EQ(labelsWithWords, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MessageBoxTest,
    testing::Values(Outcome{"Loss", "U hebt verloren.", "Kolom-Zet", app::MessageIcon::None,
                            QMessageBox::NoIcon},
                    Outcome{"Win", "Proficiat.\nU hebt gewonnen.", "Kolom-Zet",
                            app::MessageIcon::None, QMessageBox::NoIcon},
                    Outcome{"Draw", "Gelijkspel, u hebt moedig gestreden.", "Kolom-zet",
                            app::MessageIcon::Information, QMessageBox::Information}),
    [](const testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

}  // namespace
