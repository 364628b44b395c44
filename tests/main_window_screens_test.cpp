// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs on the offscreen platform with two screens side by side
// (two_screens.json), the second of twice the pixels and scaled by 2: a window
// moved between them gets a new surface in device pixels although its client
// size stays the same.
//
// The scale is Qt's own factor for that screen (QT_SCREEN_SCALE_FACTORS, set
// in main), not the platform's "dpr": from Qt 6.6 on a window takes its ratio
// from its platform window, which the offscreen platform leaves at 1, so the
// platform's ratio would reach the screen but no window. Qt's factor reaches
// both on every version.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>

#include "about/about_dialog.h"
#include "app/program_icon.h"
#include "app/window_screen.h"
#include "main_window_fixture.h"
#include "view/painting.h"

namespace {

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}

class TwoScreensTest : public MainWindowTest {
 protected:
  void SetUp() override {
    plain = ScreenNamed("plain");
    scaled = ScreenNamed("scaled");
    ASSERT_NE(plain, nullptr) << "run with QT_QPA_PLATFORM=offscreen:configfile=two_screens.json";
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->devicePixelRatio(), 2.0);
    MainWindowTest::SetUp();
  }

  // A game in progress: pieces of all three kinds and the selector moved.
  void PlaySomePieces() {
    window->Check1()->setChecked(true);  // neutral drops need no computer reply
    Drop(2);
    Drop(2);
    window->Check1()->setChecked(false);
    random.Push(0.67);  // the computer answers in column 5
    Drop(4);
    ASSERT_EQ(rules::Board(4, 1), rules::HumanCode);
    ASSERT_EQ(rules::Board(5, 1), rules::ComputerCode);
    SelectColumn(6);
  }

  // As a window manager moves it: the window keeps its size in logical
  // pixels. On the offscreen platform with Qt 6.8 it first keeps its size in
  // device pixels, and is back at its logical size a moment later.
  void MoveTo(QScreen* screen) {
    const QSize size = window->size();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    // QTRY_ macros would only return: the waits are checked here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->screen() == screen; }));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->devicePixelRatioF() == screen->devicePixelRatio(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }));
  }

  // The window shows, pixel for pixel, what a fresh start at the ratio's
  // device size would paint: the surface was rebuilt, not scaled.
  void ExpectSharpBoardAt(qreal ratio) {
    EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
    const int width = static_cast<int>(614 * ratio), height = static_cast<int>(486 * ratio);
    ASSERT_EQ(window->Surface().Width(), width);
    ASSERT_EQ(window->Surface().Height(), height);
    view::BoardLayout expected;
    view::LayoutBoard(expected, static_cast<float>(width), static_cast<float>(height));
    EXPECT_EQ(window->Layout().BoardLeft, expected.BoardLeft);
    EXPECT_EQ(window->Layout().BoardRight, expected.BoardRight);
    EXPECT_EQ(window->Layout().BoardTop, expected.BoardTop);
    EXPECT_EQ(window->Layout().BoardBottom, expected.BoardBottom);
    EXPECT_EQ(window->SelectedCol(), 6);
    EXPECT_EQ(window->SelectorColumn(), 6);
    EXPECT_TRUE(rules::GameActive);
    ExpectHolesMatchBoard();
    const QImage fresh = FreshPicture(width, height, 6);
    EXPECT_TRUE(window->Surface().Image() == fresh);
    const QImage shown = window->picMain()->grab().toImage().convertToFormat(fresh.format());
    EXPECT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh) << "what reaches the screen differs from the surface";
  }

  QScreen* plain = nullptr;
  QScreen* scaled = nullptr;
};

TEST_F(TwoScreensTest, MovingToAScaledScreenRebuildsTheSurfaceInDevicePixels) {
  ASSERT_EQ(window->screen(), plain);
  PlaySomePieces();
  ExpectSharpBoardAt(1.0);

  MoveTo(scaled);
  ExpectSharpBoardAt(2.0);

  // Play goes on on the new surface.
  Tap(Qt::Key_Left);
  EXPECT_EQ(window->SelectorColumn(), 5);
  EXPECT_EQ(ColourAt(view::HoleCentre(5, rules::Rows + 1)), rules::HumanColour);
  Tap(Qt::Key_Right);

  MoveTo(plain);
  ExpectSharpBoardAt(1.0);
}

TEST_F(TwoScreensTest, TheFrameIsCentredOnTheAvailableArea) {
  // This platform frames its windows, so a centring that forgot the frame
  // would be off by its margins.
  ASSERT_NE(window->frameGeometry(), window->geometry());
  EXPECT_EQ(window->frameGeometry().center(), plain->availableGeometry().center());
  EXPECT_EQ(window->ClientArea()->size(), QSize(614, 486));
}

// About's picture is the icon's image for the device pixels of the screen the
// dialog is on, picked anew when it comes to a screen of another scale.
TEST_F(TwoScreensTest, AboutsPictureFollowsTheScaleOfItsScreen) {
  const QImage image32(app::ProgramIconResource(32));
  const QImage image64(app::ProgramIconResource(64));
  ASSERT_EQ(image64.size(), QSize(64, 64));
  QImage onPlain;
  QImage onScaled;
  OpenAboutThroughInfo(*window, about, [&](about::About& dialog) {
    onPlain = dialog.ProgIcon()->grab().toImage();
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(scaled->availableGeometry().center());
    dialog.move(frame.topLeft());
    if (QTest::qWaitFor([&] { return dialog.devicePixelRatioF() == 2.0; })) {
      onScaled = dialog.ProgIcon()->grab().toImage();
    }
  });
  ASSERT_EQ(onPlain.size(), QSize(32, 32));
  EXPECT_EQ(onPlain.convertToFormat(QImage::Format_RGB32), image32);
  ASSERT_EQ(onScaled.size(), QSize(64, 64)) << "the dialog never reached the scaled screen";
  EXPECT_EQ(onScaled.convertToFormat(QImage::Format_RGB32), image64);
}

// A new scale of the screen the window is on, as a Wayland output's scale
// changes: the window's ratio changes and only the screen's DPI signal tells
// of it (the window's screen changes are eaten), on a platform whose native
// window keeps the scale it was made at, as Wayland's before Qt 6.6 does.
class OutputScaleTest : public TwoScreensTest {
 protected:
  class ScreenChangeEater : public QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      return event->type() == QEvent::ScreenChangeInternal;
    }
  };

  void SetUp() override {
    TwoScreensTest::SetUp();
    window->installEventFilter(&eater);
  }
  void TearDown() override {
    if (window) window->removeEventFilter(&eater);
    TwoScreensTest::TearDown();
  }
  app::Seams WindowSeams() override {
    app::Seams seams = TwoScreensTest::WindowSeams();
    seams.nativeWindowKeepsItsScale = keeps;  // decided before the window shows
    return seams;
  }
  // Runs a box, in place of recording it, while given.
  void RecordMessage(QMessageBox& box) override {
    if (runBox) {
      runBox(box);
    } else {
      TwoScreensTest::RecordMessage(box);
    }
  }
  std::function<void(QMessageBox&)> runBox;

  void ScaleTo2() {
    MoveTo(scaled);
    emit plain->logicalDotsPerInchChanged(plain->logicalDotsPerInch());
  }
  WId NativeId() const { return window->windowHandle()->winId(); }
  // From Qt 6.6 on the native window is never remade, and the offscreen
  // platform of those versions lays a remade window out differently.
  static bool QtNeverRemakes() {
    return QVersionNumber::fromString(QLatin1String(qVersion())) >= QVersionNumber(6, 6);
  }

  // The picture is the one a fresh start paints at the client area's device
  // size, on the screen too, and picMain has the focus.
  void ExpectSharpPictureAt2() {
    const QSize device = window->ClientArea()->size() * 2;
    ASSERT_EQ(window->Surface().Image().size(), device);
    const QImage fresh = FreshPicture(device.width(), device.height(), window->SelectedCol());
    EXPECT_TRUE(window->Surface().Image() == fresh);
    const QImage shown = window->picMain()->grab().toImage().convertToFormat(fresh.format());
    EXPECT_TRUE(shown == fresh) << "what reaches the screen differs from the surface";
    EXPECT_EQ(window->focusWidget(), window->picMain());
  }

  ScreenChangeEater eater;
  bool keeps = true;
};

// A new scale while a box is open: the picture follows at once, the native
// window once the box is closed (it cannot be made anew under its box).
TEST_F(OutputScaleTest, NewScaleUnderAnOpenBoxGetsItsNativeWindowOnceTheBoxCloses) {
  using WhileOpen = std::function<void()>;
  const struct {
    const char* box;
    std::function<void(const WhileOpen&)> open;
  } cases[] = {
      {"About",
       [this](const WhileOpen& whileOpen) {
         PlaySomePieces();
         about.LookWith([&](about::About&) { whileOpen(); });
         Tap(Qt::Key_F1);
         about.LookWith({});
       }},
      {"outcome",
       [this](const WhileOpen& whileOpen) {
         SetUpHumanWinInColumn4();
         runBox = [&](QMessageBox& box) {
           QTimer::singleShot(0, &box, [&] {
             whileOpen();
             box.accept();
           });
           box.exec();
         };
         Drop(4);
         runBox = nullptr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    TearDown();
    SetUp();
    const WId before = NativeId();
    bool opened = false;
    c.open([&] {
      opened = QApplication::activeModalWidget() != nullptr;
      ScaleTo2();
      QApplication::processEvents();
      EXPECT_EQ(NativeId(), before) << "made anew under its box";
      EXPECT_EQ(window->Surface().Image().size(), QSize(1228, 972));
    });
    ASSERT_TRUE(opened);
    ASSERT_TRUE(QTest::qWaitFor([&] { return NativeId() != before; }));
    QApplication::processEvents();
    EXPECT_EQ(window->devicePixelRatioF(), 2.0);
    ExpectSharpPictureAt2();
  }
}

// The DPI signal arriving in the resize handling's event pass: the native
// window is made anew only once the picture is finished, never under it.
TEST_F(OutputScaleTest, NewScaleArrivingInsideTheResizeHandlingWaitsForItsPicture) {
  if (QtNeverRemakes()) GTEST_SKIP() << "Qt " << qVersion() << " never remakes the native window";
  // Whether picMain was painting freely each time the native window went.
  class SurfaceEnd : public QObject {
   public:
    explicit SurfaceEnd(const QWidget& picture) : picture_(picture) {}
    std::vector<bool> paintingFreely;

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::PlatformSurface &&
          static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
              QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        paintingFreely.push_back(picture_.updatesEnabled());
      }
      return false;
    }

   private:
    const QWidget& picture_;
  } ends(*window->picMain());
  window->windowHandle()->installEventFilter(&ends);

  PlaySomePieces();
  const WId before = NativeId();
  ScaleTo2();                              // its slot waits in the queue
  window->ClientArea()->resize(700, 560);  // and runs in here
  ASSERT_TRUE(QTest::qWaitFor([&] { return NativeId() != before; }));
  window->windowHandle()->removeEventFilter(&ends);
  EXPECT_EQ(ends.paintingFreely, std::vector<bool>{true});
  QApplication::processEvents();
  ExpectSharpPictureAt2();
}

// A new scale of which nothing tells: no DPI signal, no screen change, as
// mutter does when it keeps the output's logical size. The window finds it
// by itself, with a game in progress, and the board comes out sharp.
TEST_F(OutputScaleTest, NewScaleWithoutAnySignalIsFoundByTheWindowItself) {
  if (QtNeverRemakes()) GTEST_SKIP() << "Qt " << qVersion() << " never remakes the native window";
  PlaySomePieces();
  const WId before = NativeId();
  MoveTo(scaled);  // its screen change is eaten, and no signal follows
  ASSERT_TRUE(QTest::qWaitFor([&] { return NativeId() != before; }));
  QApplication::processEvents();
  EXPECT_EQ(window->devicePixelRatioF(), 2.0);
  ExpectSharpPictureAt2();
  ExpectHolesMatchBoard();
  EXPECT_EQ(window->SelectorColumn(), 6);

  // Play goes on on the new native window.
  Tap(Qt::Key_Left);
  EXPECT_EQ(window->SelectorColumn(), 5);
  EXPECT_EQ(ColourAt(view::HoleCentre(5, rules::Rows + 1)), rules::HumanColour);
}

// Where the native window follows its screen's scale itself (X11, Qt 6.6 on
// Wayland), the window is never made anew, however long the ratio seems to
// differ from the one it was made at.
class FollowingPlatformTest : public OutputScaleTest {
 protected:
  void SetUp() override {
    keeps = false;
    OutputScaleTest::SetUp();
  }
};

TEST_F(FollowingPlatformTest, NativeWindowIsNeverMadeAnew) {
  const WId before = NativeId();
  MoveTo(scaled);
  window->picMain()->update();
  QTest::qWait(700);  // more than a few looks at the ratio
  EXPECT_EQ(NativeId(), before);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  // Headless also when CTest lists the tests, without the test's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;scaled=2");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
