// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Kolom-Zet: four in a row against the computer.
#include <QApplication>

#include "app/key_repeat.h"
#include "app/main_window.h"
#include "opponent/random_source.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("nl.kolomzet.KolomZet");
  app::UseDetectableAutoRepeat();
  opponent::ClockSeededRandom random;  // seeded once, from the clock
  app::Main window(random.AsSource());
  window.Load();
  window.activateWindow();
  return QApplication::exec();
}
