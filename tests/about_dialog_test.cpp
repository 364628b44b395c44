// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The About window as the user meets it: opened with ShowAbout, looked at and
// driven through the test hook while its modal loop runs. Mouse events go
// through the window, so they reach whichever control lies under the pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <utility>

#include "about/about_dialog.h"

namespace {

using about::About;

constexpr QRgb Orange = qRgb(255, 128, 0);
constexpr QRgb LightYellow = qRgb(255, 255, 128);
constexpr QRgb IconRed = qRgb(200, 0, 0);

// A 32-pixel icon, transparent around a red square, so the picture box's own
// colour shows at its edge; a 48-pixel version too, which must not be used.
QIcon TestIcon() {
  QIcon icon;
  for (const int size : {32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(size / 4, size / 4, size / 2, size / 2, QColor(IconRed));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

struct Outcome {
  bool shown = false;
  bool stayedOpen = false;
};

// Opens the window, runs `body` on it while it is shown and then closes it if
// `body` did not.
Outcome RunAbout(const std::function<void(About&)>& body, const QString& name = "Kolom-Zet",
                 const QString& version = "1.0", const QIcon& icon = TestIcon()) {
  Outcome outcome;
  about::ShowAbout(name, version, icon, [&](About& dialog) {
    outcome.shown = dialog.isVisible();
    body(dialog);
    outcome.stayedOpen = dialog.isVisible();
    if (dialog.isVisible()) dialog.done(QDialog::Rejected);
  });
  return outcome;
}

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPoint CornerOf(const QWidget& child) {
  return child.geometry().topLeft();
}

void SendKey(QWidget& to, QEvent::Type type, int key, bool autoRepeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(&to, &event);
}

TEST(AboutDialog, ShowsNameVersionAndNotice) {
  const Outcome outcome = RunAbout([](About& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "About Kolom-Zet");
    EXPECT_EQ(dialog.Label2()->text(), "Kolom-Zet");
    EXPECT_EQ(dialog.Label3()->text(), "Versie 1.0");
    EXPECT_EQ(dialog.Label1()->text(), QString::fromUtf8("\u00A9 2026 het Kolom-Zet-team"));
    // The notice is one line: it fits the width of its box.
    EXPECT_LE(QFontMetrics(dialog.Label1()->font()).horizontalAdvance(dialog.Label1()->text()),
              dialog.Label1()->width());
    EXPECT_EQ(dialog.QuitLabel()->text(), "OK");
    EXPECT_TRUE(dialog.QuitLabel()->alignment() & Qt::AlignHCenter);
  });
  EXPECT_TRUE(outcome.shown);
}

TEST(AboutDialog, EmptyNameAndVersion) {
  RunAbout(
      [](About& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About ");
        EXPECT_EQ(dialog.Label2()->text(), "");
        EXPECT_EQ(dialog.Label3()->text(), "Versie ");
      },
      "", "");
}

TEST(AboutDialog, BorderlessModalFixedSizeCentredOnTheScreen) {
  RunAbout([](About& dialog) {
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    // A tool window: not in the task bar.
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_EQ(dialog.size(), QSize(403, 244));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - screenCentre).manhattanLength(), 2);
  });
}

TEST(AboutDialog, ControlsSitWhereDesigned) {
  RunAbout([](About& dialog) {
    // The picture box has taken the size of the 32-pixel picture.
    EXPECT_EQ(dialog.ProgIcon()->geometry(), QRect(16, 24, 32, 32));
    EXPECT_EQ(dialog.Label2()->geometry(), QRect(16, 96, 265, 25));
    EXPECT_EQ(dialog.Label3()->geometry(), QRect(16, 120, 257, 25));
    EXPECT_EQ(dialog.Label1()->geometry(), QRect(16, 152, 208, 77));
    EXPECT_EQ(dialog.QuitLabel()->geometry(), QRect(288, 200, 89, 25));
    EXPECT_TRUE(dialog.Label1()->wordWrap());
    for (QLabel* label : {dialog.ProgIcon(), dialog.Label1(), dialog.Label2(), dialog.Label3(),
                          dialog.QuitLabel()}) {
      EXPECT_EQ(dialog.findChild<QLabel*>(label->objectName()), label);
    }
  });
}

TEST(AboutDialog, WithoutAnIconThePictureBoxKeepsItsSize) {
  RunAbout(
      [](About& dialog) {
        EXPECT_EQ(dialog.ProgIcon()->geometry(), QRect(16, 24, 57, 57));
        EXPECT_EQ(Grab(dialog).pixel(16 + 28, 24 + 28), Orange);
      },
      "Kolom-Zet", "1.0", QIcon());
}

TEST(AboutDialog, FontsAskForCourierNew) {
  RunAbout([](About& dialog) {
    struct Expected {
      QLabel* label;
      qreal points;
      bool bold;
    };
    for (const Expected& e :
         {Expected{dialog.Label2(), 12, true}, Expected{dialog.Label3(), 12, false},
          Expected{dialog.QuitLabel(), 15.75, false}}) {
      const QFont font = e.label->font();
      EXPECT_EQ(font.family(), "Courier New") << e.label->objectName().toStdString();
      EXPECT_DOUBLE_EQ(font.pointSizeF(), e.points);
      EXPECT_EQ(font.bold(), e.bold);
      // Whatever face stands in for it is a fixed-pitch one.
      EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
    }
    EXPECT_EQ(dialog.Label1()->font(), dialog.font());
  });
}

// Where no control covers it, the window shows the gradient from its
// persistent image; around the text of the transparent labels too.
TEST(AboutDialog, BackgroundIsTheGradient) {
  RunAbout([](About& dialog) {
    const view::Surface& background = dialog.Background();
    auto line = [&](int x) { return view::ToQRgb(background.PixelAt(x, 0)); };
    EXPECT_EQ(line(0), qRgb(253, 127, 0));
    EXPECT_EQ(line(79), qRgb(121, 56, 28));
    EXPECT_EQ(line(80), qRgb(120, 56, 29));
    EXPECT_EQ(line(160), qRgb(49, 49, 125));
    EXPECT_EQ(line(402), qRgb(49, 49, 125));

    const QImage shown = Grab(dialog);
    ASSERT_EQ(shown.size(), QSize(403, 244));
    const QRect covered[] = {dialog.ProgIcon()->geometry(), dialog.Label1()->geometry(),
                             dialog.Label2()->geometry(), dialog.Label3()->geometry(),
                             dialog.QuitLabel()->geometry()};
    int compared = 0;
    for (int y = 0; y < 244; ++y) {
      for (int x = 0; x < 403; ++x) {
        const QPoint p(x, y);
        if (std::any_of(std::begin(covered), std::end(covered),
                        [&](const QRect& r) { return r.contains(p); })) {
          continue;
        }
        ASSERT_EQ(shown.pixel(p), view::ToQRgb(background.PixelAt(x, y))) << x << ", " << y;
        ++compared;
      }
    }
    EXPECT_GT(compared, 403 * 244 / 2);
    // The far corners of the text labels hold no text: the gradient shows.
    for (QLabel* label : {dialog.Label1(), dialog.Label2(), dialog.Label3()}) {
      const QPoint corner = label->geometry().bottomRight();
      EXPECT_EQ(shown.pixel(corner), view::ToQRgb(background.PixelAt(corner.x(), corner.y())))
          << label->objectName().toStdString();
    }
  });
}

// Before the gradient is painted, the window's picture is its dark blue.
TEST(AboutDialog, UnpaintedPictureIsTheBackgroundColour) {
  About dialog;
  for (auto [x, y] : {std::pair{0, 0}, {402, 243}, {200, 120}})
    EXPECT_EQ(dialog.Background().PixelAt(x, y), 0x7D3131) << x << "," << y;
}

TEST(AboutDialog, IconAndOkHaveTheirOwnBackgrounds) {
  RunAbout([](About& dialog) {
    const QImage shown = Grab(dialog);
    EXPECT_EQ(shown.pixel(CornerOf(*dialog.ProgIcon())), Orange);
    EXPECT_EQ(shown.pixel(CornerOf(*dialog.ProgIcon()) + QPoint(16, 16)), IconRed);
    EXPECT_EQ(shown.pixel(CornerOf(*dialog.QuitLabel())), LightYellow);
  });
}

// "OK" is centred in its label, the label taking the focus for a screen
// reader: its 23-pixel text line leaves one row of the 25 free above and one
// below, which puts the caption's ink on rows 205 to 217; across, it leaves
// as much free on the left as on the right.
TEST(AboutDialog, OkIsCentredInItsLabel) {
  RunAbout([](About& dialog) {
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(dialog.QuitLabel()->hasFocus());
    const QImage shown = Grab(dialog);
    const QRect label = dialog.QuitLabel()->geometry();
    ASSERT_EQ(label, QRect(288, 200, 89, 25));
    QRect ink;
    for (int y = label.top(); y <= label.bottom(); ++y) {
      for (int x = label.left(); x <= label.right(); ++x) {
        if (shown.pixel(x, y) != LightYellow) ink |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.top(), 205);
    EXPECT_EQ(ink.bottom(), 217);
    EXPECT_LE(std::abs((ink.left() - label.left()) - (label.right() - ink.right())), 1);
  });
}

// The border around "OK" follows the pointer and Enter.
TEST(AboutDialog, BorderFollowsThePointer) {
  RunAbout([](About& dialog) {
    EXPECT_FALSE(dialog.BorderShown());
    EXPECT_EQ(dialog.QuitLabel()->frameShape(), QFrame::NoFrame);

    QTest::mouseMove(dialog.QuitLabel());
    EXPECT_TRUE(dialog.BorderShown());
    EXPECT_NE(Grab(dialog).pixel(CornerOf(*dialog.QuitLabel())), LightYellow);
    QTest::mouseMove(dialog.QuitLabel(), QPoint(3, 3));
    EXPECT_TRUE(dialog.BorderShown());

    // Over the other controls nothing changes, either way.
    QTest::mouseMove(dialog.Label1());
    QTest::mouseMove(dialog.ProgIcon());
    QTest::mouseMove(dialog.Label2());
    EXPECT_TRUE(dialog.BorderShown());

    QTest::mouseMove(&dialog, QPoint(350, 40));
    EXPECT_FALSE(dialog.BorderShown());
    EXPECT_EQ(Grab(dialog).pixel(CornerOf(*dialog.QuitLabel())), LightYellow);
    QTest::mouseMove(&dialog, QPoint(351, 41));
    EXPECT_FALSE(dialog.BorderShown());

    QTest::mouseMove(dialog.QuitLabel());
    QTest::mouseMove(dialog.Label3());
    EXPECT_TRUE(dialog.BorderShown());
  });
}

TEST(AboutDialog, BorderFollowsEnter) {
  const Outcome outcome = RunAbout([](About& dialog) {
    for (const int enter : {Qt::Key_Return, Qt::Key_Enter}) {
      SendKey(dialog, QEvent::KeyPress, enter);
      EXPECT_TRUE(dialog.BorderShown());
      // Held down: the repeated presses keep it, the repeated releases do nothing.
      SendKey(dialog, QEvent::KeyRelease, enter, true);
      SendKey(dialog, QEvent::KeyPress, enter, true);
      EXPECT_TRUE(dialog.BorderShown());
      EXPECT_TRUE(dialog.isVisible());

      SendKey(dialog, QEvent::KeyPress, Qt::Key_A);
      EXPECT_FALSE(dialog.BorderShown());
      SendKey(dialog, QEvent::KeyPress, Qt::Key_Shift);
      EXPECT_FALSE(dialog.BorderShown());
    }
    // Keys reach the window whichever control they were sent to.
    SendKey(*dialog.Label1(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(dialog.BorderShown());
    SendKey(*dialog.QuitLabel(), QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(dialog.BorderShown());
  });
  EXPECT_TRUE(outcome.stayedOpen);
}

struct Closing {
  const char* name;
  std::function<void(About&)> act;
  bool closes;
};

void PrintTo(const Closing& c, std::ostream* os) {
  *os << c.name;
}

class AboutClosing : public testing::TestWithParam<Closing> {};

TEST_P(AboutClosing, OnlyOnEnterReleaseOrAClickOnOk) {
  const Closing& c = GetParam();
  const Outcome outcome = RunAbout(c.act);
  ASSERT_TRUE(outcome.shown);
  EXPECT_EQ(outcome.stayedOpen, !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    AboutDialog, AboutClosing,
    testing::Values(
        Closing{"EnterReleased",
                [](About& d) {
                  QTest::keyPress(&d, Qt::Key_Return);
                  QTest::keyRelease(&d, Qt::Key_Return);
                },
                true},
        Closing{"KeypadEnterReleasedOverAChild",
                [](About& d) {
                  QTest::keyPress(d.Label2(), Qt::Key_Enter);
                  QTest::keyRelease(d.Label2(), Qt::Key_Enter);
                },
                true},
        Closing{"EnterReleasedWithoutItsPress",  // the Enter that chose the menu item
                [](About& d) { QTest::keyRelease(&d, Qt::Key_Return); }, false},
        Closing{"EnterPressedOnly", [](About& d) { QTest::keyPress(&d, Qt::Key_Return); }, false},
        Closing{"EnterAutoRepeat",
                [](About& d) {
                  SendKey(d, QEvent::KeyPress, Qt::Key_Return);
                  SendKey(d, QEvent::KeyRelease, Qt::Key_Return, true);
                  SendKey(d, QEvent::KeyPress, Qt::Key_Return, true);
                },
                false},
        Closing{"Escape", [](About& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        Closing{"EscapeOverOk", [](About& d) { QTest::keyClick(d.QuitLabel(), Qt::Key_Escape); },
                false},
        Closing{"OtherKeys",
                [](About& d) {
                  QTest::keyClick(&d, Qt::Key_A);
                  QTest::keyClick(&d, Qt::Key_Space);
                  QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
                },
                false},
        Closing{"ClickOnOk", [](About& d) { QTest::mouseClick(d.QuitLabel(), Qt::LeftButton); },
                true},
        Closing{"ClickOnTheBackground",
                [](About& d) { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(350, 40)); },
                false},
        Closing{"ClickOnAnotherLabel",
                [](About& d) { QTest::mouseClick(d.Label1(), Qt::LeftButton); }, false},
        Closing{"PressOnOkReleaseElsewhere",
                [](About& d) {
                  QTest::mousePress(d.QuitLabel(), Qt::LeftButton);
                  QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(350, 40));
                },
                false}),
    [](const testing::TestParamInfo<Closing>& info) { return info.param.name; });

TEST(AboutDialog, SecondOpeningLooksLikeTheFirst) {
  QImage first;
  RunAbout([&](About& dialog) {
    first = Grab(dialog);
    // Leave it with the border shown, closing it by Enter.
    QTest::mouseMove(dialog.QuitLabel());
    QTest::keyPress(&dialog, Qt::Key_Return);
    QTest::keyRelease(&dialog, Qt::Key_Return);
  });
  QImage second;
  bool borderAtStart = true;
  RunAbout([&](About& dialog) {
    borderAtStart = dialog.BorderShown();
    second = Grab(dialog);
  });
  EXPECT_FALSE(borderAtStart);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(second, first);
}

}  // namespace
