// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// GoogleTest main for tests that need a QApplication. They run headless on
// the offscreen platform unless told otherwise, also when CTest lists them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The tests compare text with the pixels Debian's fontconfig gives, which
  // hints lightly. Qt's own font engine, which the offscreen platform uses on
  // Windows, hints fully unless asked: ask every platform alike. The program
  // itself keeps each platform's own text rendering.
  QFont font = QApplication::font();
  font.setHintingPreference(QFont::PreferVerticalHinting);
  QApplication::setFont(font);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
