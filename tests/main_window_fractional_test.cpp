// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs with a fractional QT_SCALE_FACTOR (1.25, 1.5): the window's size in
// device pixels is its logical size times the scale, rounded, so the client
// area below the menu bar may have a row less than its own logical size times
// the scale. The picture is exactly what the window shows of it.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPainter>
#include <QRect>
#include <QSize>

#include "app/pic_main.h"
#include "main_window_fixture.h"

namespace {

// What the window last flushed, in device pixels: its backing store.
QImage WindowPicture(QWidget& window) {
  QPaintDevice* device = window.backingStore()->paintDevice();
  EXPECT_EQ(device->devType(), QInternal::Image);
  return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
}

struct DeviceRectCase {
  qreal ratio;
  QSize device;  // the paint device, in device pixels
  QPoint at;     // the widget's place on it, in logical pixels
  QSize logical;
  QRect expected;
};

}  // namespace

// Each edge is rounded on its own, and a decoration that shares the buffer
// may leave the paint device a column or row short of the widget.
TEST(DeviceRectOfTest, RoundsEachEdgeAndCutsToTheDevice) {
  const DeviceRectCase cases[] = {
      {1, {614, 505}, {0, 19}, {614, 486}, {0, 19, 614, 486}},
      {2, {1228, 1016}, {0, 22}, {614, 486}, {0, 44, 1228, 972}},
      // 23.75 to 631.25: rows 24 to 630.
      {1.25, {768, 631}, {0, 19}, {614, 486}, {0, 24, 768, 607}},
      // 27.5 to 635: rows 28 to 634, one less than 486 x 1.25.
      {1.25, {768, 635}, {0, 22}, {614, 486}, {0, 28, 768, 607}},
      // A decoration's rounded margins take a column and a row more.
      {1.25, {767, 634}, {0, 22}, {614, 486}, {0, 28, 767, 606}},
      {1.5, {921, 762}, {0, 22}, {614, 486}, {0, 33, 921, 729}},
      {1.5, {920, 762}, {0, 22}, {614, 486}, {0, 33, 920, 729}},
      // Away from the corner: 4.5 rounds up to 5, 925.5 to 926.
      {1.5, {1000, 800}, {3, 3}, {614, 486}, {5, 5, 921, 729}},
  };
  for (const DeviceRectCase& c : cases) {
    QImage device(c.device, QImage::Format_RGB32);
    device.setDevicePixelRatio(c.ratio);
    QPainter painter(&device);
    painter.translate(c.at);
    EXPECT_EQ(app::DeviceRectOf(painter, c.logical), c.expected)
        << "scale " << c.ratio << ", widget at " << c.at.x() << "," << c.at.y();
  }
}

// The client area's part of the window's picture is the surface, pixel for
// pixel, and the board is laid out for exactly that size.
class FractionalScaleTest : public MainWindowTest {
 protected:
  void ExpectPictureIsWhatTheWindowShows(const char* when) {
    SCOPED_TRACE(when);
    QCoreApplication::processEvents();
    const qreal ratio = window->devicePixelRatioF();
    const QImage shown = WindowPicture(*window);
    const int top = qRound(window->ClientArea()->y() * ratio);
    const QSize expected(shown.width(), shown.height() - top);
    ASSERT_EQ(window->Surface().Image().size(), expected)
        << "window " << shown.width() << "x" << shown.height() << " device pixels, client area "
        << "from row " << top;
    EXPECT_EQ(shown.copy(QRect(QPoint(0, top), expected)),
              window->Surface().Image().convertToFormat(QImage::Format_RGB32));
    view::BoardLayout layout;
    view::LayoutBoard(layout, static_cast<float>(expected.width()),
                      static_cast<float>(expected.height()));
    EXPECT_EQ(window->Layout().BoardRight, layout.BoardRight);
    EXPECT_EQ(window->Layout().BoardBottom, layout.BoardBottom);
  }
};

TEST_F(FractionalScaleTest, PictureIsWhatTheWindowShowsOfTheClientArea) {
  ASSERT_NE(window->devicePixelRatioF(), qRound(window->devicePixelRatioF()));
  ASSERT_EQ(window->ClientArea()->size(), QSize(614, 486));
  ExpectPictureIsWhatTheWindowShows("at start-up");

  // A drop repaints only the holes it changes: each lands on whole pixels.
  random.Push(0.95);  // the reply goes to column 7
  Drop(4);
  ExpectPictureIsWhatTheWindowShows("after a drop and the reply");
  Tap(Qt::Key_Right);
  ExpectPictureIsWhatTheWindowShows("after Right");

  // Odd sizes round differently at every edge.
  for (const QSize size : {QSize(701, 517), QSize(653, 611)}) {
    window->resize(size);
    ExpectPictureIsWhatTheWindowShows("after a resize");
    ExpectHolesMatchBoard();
  }
}

// A magnifier is given the disc's place, whatever the rounding.
TEST_F(FractionalScaleTest, SelectedPlaceLiesOverTheDisc) {
  ExpectSelectedPlaceOverTheDisc(1);
  SelectColumn(7);
  ExpectSelectedPlaceOverTheDisc(7);
  window->resize(701, 517);
  QApplication::processEvents();
  ExpectSelectedPlaceOverTheDisc(7);
}
