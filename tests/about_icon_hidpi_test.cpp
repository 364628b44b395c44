// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs with QT_SCALE_FACTOR=2: About, opened from the main window's Info
// command, shows the program icon in the device pixels of the committed
// 64-pixel image, not the 32-pixel one blown up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>

#include "about/about_dialog.h"
#include "about_through_info.h"
#include "app/main_window.h"

namespace {

QImage Committed(int size) {
  QFile file(
      QStringLiteral(KZ_SOURCE_DIR "/icons/hicolor/%1x%1/apps/nl.kolomzet.KolomZet.png").arg(size));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QImage::fromData(file.readAll(), "PNG");
}

TEST(AboutIconHidpiTest, PictureIsTheCommitted64PixelImageAtScale2) {
  AboutWatch about;
  app::Main window([] { return 0.5; }, SeamsWatchingAbout(about));
  const QImage committed64 = Committed(64);
  ASSERT_EQ(committed64.size(), QSize(64, 64));

  qreal ratio = 0;
  QSize boxSize;
  QImage picture;
  QImage shown;
  OpenAboutThroughInfo(window, about, [&](about::About& dialog) {
    QLabel& box = *dialog.ProgIcon();
    ratio = box.devicePixelRatioF();
    boxSize = box.size();
    picture = box.pixmap().toImage();
    // What the box puts on the screen, in device pixels.
    shown = box.grab().toImage();
  });

  ASSERT_EQ(ratio, 2.0);
  // The box keeps the icon's size of 32 logical pixels.
  EXPECT_EQ(boxSize, QSize(32, 32));
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), committed64);
  ASSERT_EQ(shown.size(), QSize(64, 64));
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), committed64);
}

}  // namespace
