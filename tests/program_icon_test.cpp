// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program icon's committed images (icons/, made by scripts/make-icons):
// that they are what the icon painting makes, opaque 24-bit PNG files, and
// that the window icon and the About dialog show exactly those files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>

#include "about/about_dialog.h"
#include "about_through_info.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "icons/icon_painting.h"

namespace {

// The hicolor sizes the package installs for the icon theme.
constexpr int CommittedSizes[] = {32, 48, 64, 128, 256};

QString CommittedFile(int size) {
  return QStringLiteral(KZ_SOURCE_DIR "/icons/hicolor/%1x%1/apps/nl.kolomzet.KolomZet.png")
      .arg(size);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

TEST(ProgramIconTest, CommittedImagesAreThePaintingAsOpaqueRgbPng) {
  for (int size : CommittedSizes) {
    SCOPED_TRACE(size);
    const QByteArray bytes = ReadAll(CommittedFile(size));
    ASSERT_GT(bytes.size(), 33) << qPrintable(CommittedFile(size));
    // The PNG header's IHDR: width, height, 8 bits a sample, colour type 2
    // (RGB, no alpha): 24-bit colour, opaque.
    ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"));
    EXPECT_EQ(QByteArray::fromRawData(bytes.constData() + 16, 8).toHex(),
              QByteArray::number(size, 16).rightJustified(8, '0') +
                  QByteArray::number(size, 16).rightJustified(8, '0'));
    EXPECT_EQ(bytes.at(24), 8);
    EXPECT_EQ(bytes.at(25), 2);

    const QImage committed = QImage::fromData(bytes, "PNG");
    ASSERT_EQ(committed.format(), QImage::Format_RGB32);
    const QImage painted = icons::RenderProgramIcon(size);
    // Not an empty picture: the game's colours, the green around the board.
    ASSERT_EQ(painted.pixel(0, size - 1), qRgb(0, 255, 0));
    for (QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(255, 255, 255)}) {
      bool found = false;
      for (int y = 0; y < size && !found; ++y) {
        for (int x = 0; x < size && !found; ++x) found = painted.pixel(x, y) == colour;
      }
      EXPECT_TRUE(found) << std::hex << colour;
    }
    int differing = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) differing += committed.pixel(x, y) != painted.pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << "the committed image is not the painting: run scripts/make-icons";
  }
}

TEST(ProgramIconTest, HoldsTheCommittedFilesAtTheSizesItIsShownAt) {
  // The window system is given every size of the window icon: the theme's
  // larger ones stay out, and About's 64 for a screen scaled by 2.
  EXPECT_EQ(app::ProgramIcon(app::WindowIconSizes).availableSizes(),
            (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
  const QIcon icon = app::ProgramIcon(app::AboutIconSizes);
  ASSERT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
  for (int size : app::AboutIconSizes) {
    SCOPED_TRACE(size);
    // The program carries the committed bytes themselves.
    const QByteArray committed = ReadAll(CommittedFile(size));
    ASSERT_FALSE(committed.isEmpty());
    EXPECT_EQ(ReadAll(app::ProgramIconResource(size)), committed);
    const QImage shown = icon.pixmap(size, size).toImage();
    // 24-bit colour: opaque, which the window system takes as it is.
    EXPECT_FALSE(shown.hasAlphaChannel());
    ASSERT_EQ(shown.size(), QSize(size, size));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), QImage::fromData(committed, "PNG"));
  }
}

TEST(ProgramIconTest, IsTheMainWindowsIconAndTheAboutDialogsPicture) {
  AboutWatch about;
  app::Main window([] { return 0.5; }, SeamsWatchingAbout(about));
  const QIcon icon = window.windowIcon();
  EXPECT_EQ(icon.availableSizes(), app::ProgramIcon(app::WindowIconSizes).availableSizes());
  const QImage committed48 = QImage::fromData(ReadAll(CommittedFile(48)), "PNG");
  EXPECT_EQ(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32), committed48);

  QImage aboutPicture;
  OpenAboutThroughInfo(window, about, [&](about::About& dialog) {
    aboutPicture = dialog.ProgIcon()->pixmap().toImage();
  });
  EXPECT_EQ(aboutPicture.convertToFormat(QImage::Format_RGB32),
            QImage::fromData(ReadAll(CommittedFile(32)), "PNG"));
}

}  // namespace
