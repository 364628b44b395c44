// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain Qt main window with a menu bar and a client area of the game's
// initial size, 614 x 486: what any Qt Widgets program costs to start.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Minimal window");
  window.setCentralWidget(new QWidget(&window));
  QMenu* menu = window.menuBar()->addMenu("&File");
  menu->addAction("&Quit", &application, &QCoreApplication::quit);
  window.resize(614, 486 + window.menuBar()->sizeHint().height());
  window.show();
  return QApplication::exec();
}
