// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// GoogleTest main for tests that need a QApplication. They run headless on
// the offscreen platform unless told otherwise, also when CTest lists them.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
