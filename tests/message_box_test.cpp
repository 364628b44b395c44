// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The outcome boxes, shown for real on the offscreen platform: wide enough
// for a title bar to show their title whole, their words and buttons as given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/message_box.h"

namespace {

struct Outcome {
  const char* name;
  const char* text;
  const char* title;
  opponent::MessageIcon icon;
  QMessageBox::Icon boxIcon;
};

// Names the case in test listings, which would otherwise show its bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << outcome.name;
}

class MessageBoxWidthTest : public testing::TestWithParam<Outcome> {
 protected:
  void TearDown() override { app::SetMessageBoxRunner(nullptr); }
};

TEST_P(MessageBoxWidthTest, IsWideEnoughForItsTitle) {
  const Outcome& outcome = GetParam();
  int shownWidth = 0;
  app::SetMessageBoxRunner([&](QMessageBox& box) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    shownWidth = box.width();
    EXPECT_EQ(box.text().toStdString(), outcome.text);
    EXPECT_EQ(box.windowTitle().toStdString(), outcome.title);
    EXPECT_EQ(box.icon(), outcome.boxIcon);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
    box.close();
  });
  app::ShowMessage(nullptr, outcome.text, outcome.title, outcome.icon);
  EXPECT_GE(shownWidth, 240);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MessageBoxWidthTest,
    testing::Values(Outcome{"Loss", "U hebt verloren.", "Kolom-Zet", opponent::MessageIcon::None,
                            QMessageBox::NoIcon},
                    Outcome{"Win", "Proficiat.\nU hebt gewonnen.", "Kolom-Zet",
                            opponent::MessageIcon::None, QMessageBox::NoIcon},
                    Outcome{"Draw", "Gelijkspel, u hebt moedig gestreden.", "Kolom-zet",
                            opponent::MessageIcon::Information, QMessageBox::Information}),
    [](const testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

}  // namespace
