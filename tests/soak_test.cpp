// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A seeded soak of the real main window on the offscreen platform: a long
// stream of random key presses and releases (arrows, auto-repeat bursts, F1,
// F2, any other key), resizes from nothing up to 3840 x 2160 (some with
// events waiting for the resize handling's pass of pending events), the
// neutral-block check box, and boards filled with blocks so that games end
// in draws too. Every message box and About dialog is closed as it appears.
// After every event the board, the game state and the picture are checked.
//
// Every run draws the same events from a fixed seed, so a failure in CI comes
// back on any machine; KZ_SOAK_SEED=<seed> draws another stream, and
// KZ_SOAK_EVENTS=<n> sets its length. The seed is printed, and again when the
// run fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "about/about_dialog.h"
#include "app/game.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "opponent/random_source.h"
#include "rules/board.h"
#include "view/layout.h"

namespace {

constexpr uint64_t DefaultSoakSeed = 20261222;

uint64_t SoakSeed() {
  if (const char* text = std::getenv("KZ_SOAK_SEED"); text != nullptr && *text != '\0') {
    return std::strtoull(text, nullptr, 0);
  }
  return DefaultSoakSeed;
}

long SoakEvents() {
  if (const char* text = std::getenv("KZ_SOAK_EVENTS"); text != nullptr && *text != '\0') {
    return std::strtol(text, nullptr, 0);
  }
  return 200000;
}

// Keys the game has no use for; Alt and Enter are left out, since they reach
// the menu bar and a hidden default button, which are not under test here.
constexpr std::array OtherKeys{
    Qt::Key_Up,     Qt::Key_A,     Qt::Key_S,         Qt::Key_N,        Qt::Key_Z,
    Qt::Key_0,      Qt::Key_7,     Qt::Key_Space,     Qt::Key_Escape,   Qt::Key_Tab,
    Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Insert,
    Qt::Key_Delete, Qt::Key_Minus, Qt::Key_Backspace, Qt::Key_F3,       Qt::Key_F5,
    Qt::Key_F9,     Qt::Key_F12,   Qt::Key_Shift,     Qt::Key_Control,  Qt::Key_CapsLock,
};

QString TextOf(Qt::Key key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
      key == Qt::Key_Space || key == Qt::Key_Minus) {
    return QString(QChar(static_cast<char16_t>(key))).toLower();
  }
  return QString();
}

int32_t ColourOfCode(int32_t code) {
  if (code == rules::HumanCode) return rules::HumanColour;
  if (code == rules::ComputerCode) return rules::ComputerColour;
  if (code == rules::NeutralCode) return rules::NeutralColour;
  return 0xFFFFFF;  // an empty hole is white
}

std::string BoardText() {
  std::string text;
  for (int16_t r = rules::Rows; r >= 1; --r) {
    text += "  ";
    for (int16_t c = 1; c <= rules::Cols; ++c) {
      const int32_t code = rules::Board(c, r);
      text += code >= 0 && code <= 3 ? ".HCN"[code] : '?';
    }
    text += '\n';
  }
  return text;
}

// Posts key events, and maybe a resize of the window, the moment the client
// area gets its new size: before the window's own handling of that resize,
// which sees them waiting. The window watches its client area from an
// application-wide filter, so this one is application-wide too: installed
// later, it runs first.
class QueueOnResize : public QObject {
 public:
  std::vector<std::pair<QEvent::Type, Qt::Key>> keys;
  QSize nested;
  QSize frame;
  app::Main* window = nullptr;
  // Whether the waiting events ran inside the resize handling, as meant.
  bool resizeReturned = false;
  bool ranInside = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (window == nullptr || watched != window->ClientArea() || event->type() != QEvent::Resize)
      return false;
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = window;
    for (auto [type, key] : keys) QCoreApplication::postEvent(target, new QKeyEvent(type, key, {}));
    if (!nested.isEmpty()) {
      QMetaObject::invokeMethod(
          window, [w = window, size = nested + frame] { w->resize(size); }, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        this, [this] { ranInside = !resizeReturned; }, Qt::QueuedConnection);
    window = nullptr;  // once
    return false;
  }
};

class Soak {
 public:
  explicit Soak(uint64_t seed)
      : seed_(seed), events_(seed), gameRandom_(seed ^ 0x9E3779B97F4A7C15ULL) {}

  void Start() {
    app::Seams seams;
    seams.runMessageBox = [this](QMessageBox& box) { OnMessage(box); };
    seams.aboutShown = [this](about::About& dialog) {
      ++aboutShown_;
      dialog.accept();
    };
    window_ = std::make_unique<app::Main>(gameRandom_.AsSource(), std::move(seams));
    window_->Load();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    frame_ = window_->size() - window_->ClientArea()->size();
    Snapshot();
    Check("start-up");
  }

  // Runs until `count` events have been sent or a check has failed.
  void Run(long count) {
    while (sent_ < count && !testing::Test::HasFailure()) NextAction();
  }

  long Sent() const { return sent_; }
  long Outcomes() const { return outcomes_; }
  long Draws() const { return draws_; }
  long NewGames() const { return newGames_; }
  long Resizes() const { return resizes_; }
  long BigResizes() const { return bigResizes_; }
  long EmptyResizes() const { return emptyResizes_; }
  long NestedEvents() const { return nestedEvents_; }
  double BigResizeSeconds() const { return bigResizeSeconds_; }
  long AboutShown() const { return aboutShown_; }
  long Drops() const { return drops_; }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(events_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(events_); }

  // One action: mostly single key events, some auto-repeat bursts (a dozen
  // events each), now and then F2, F1, a resize or the check box. Big
  // resizes are rare, since each paints millions of pixels.
  void NextAction() {
    // Neutral blocks stay on for a hundred actions or so: long enough to
    // fill much of the board, which is how most draws come about.
    if (window_->Check1()->isChecked() && Chance(0.01)) return ToggleNeutralBlocks();
    const int pick = Uniform(0, 9999);
    if (pick < 3000) {
      ArrowKey(Chance(0.5) ? Qt::Key_Left : Qt::Key_Right);
    } else if (pick < 6200) {
      ArrowKey(Qt::Key_Down);
    } else if (pick < 6600) {
      AutoRepeatBurst();
    } else if (pick < 9200) {
      OtherKey();
    } else if (pick < 9300) {
      FunctionKey(Qt::Key_F2);
    } else if (pick < 9310) {
      FunctionKey(Qt::Key_F1);
    } else if (pick < 9340) {
      ToggleNeutralBlocks();
    } else if (pick < 9370) {
      FillWithBlocks();
    } else if (pick < 9490) {
      Resize();
    } else {
      OtherKey();
    }
  }

  // One key event through the window system, as the platform delivers it:
  // shortcuts first, then the widget with the focus.
  void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, bool autorep) {
    qt_handleKeyEvent(window_->windowHandle(), type, key, mods, TextOf(key), autorep);
  }

  Qt::KeyboardModifiers RandomModifiers() {
    const int m = Uniform(0, 15);
    if (m == 0) return Qt::ShiftModifier;
    if (m == 1) return Qt::ControlModifier;
    return Qt::NoModifier;
  }

  // A press or a release of an arrow on its own: presses and releases need
  // not pair up, as when a key goes down while another is held.
  void ArrowKey(Qt::Key key) {
    const bool press = Chance(0.5);
    const int16_t selBefore = window_->SelectedCol();
    Emit(press ? QEvent::KeyPress : QEvent::KeyRelease, key, RandomModifiers(), false);
    // A press of Left or Right moves the selection by one column at most.
    const int16_t sel = window_->SelectedCol();
    int expected = selBefore;
    if (press && rulesGameActiveBefore_ && key == Qt::Key_Left && selBefore > 1) --expected;
    if (press && rulesGameActiveBefore_ && key == Qt::Key_Right && selBefore < rules::Cols)
      ++expected;
    if (sel != expected)
      Fail("the selection went from " + std::to_string(selBefore) + " to " + std::to_string(sel) +
           ", expected " + std::to_string(expected));
  }

  // A held key: the platform repeats it as release/press pairs marked
  // auto-repeat, then sends the real release. Some bursts go straight to the
  // focus widget, as a QKeyEvent built by hand.
  void AutoRepeatBurst() {
    const Qt::Key key = std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}[Uniform(0, 2)];
    const int pairs = Uniform(1, 12);
    const bool direct = Chance(0.3);
    const Qt::KeyboardModifiers mods = RandomModifiers();
    Emit(QEvent::KeyPress, key, mods, false);
    for (int i = 0; i < pairs && !testing::Test::HasFailure(); ++i) {
      for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        if (direct) {
          QWidget* target = QApplication::focusWidget();
          if (target == nullptr) target = window_->picMain();
          QKeyEvent event(type, key, mods, TextOf(key), /*autorep=*/true);
          Before();
          QApplication::sendEvent(target, &event);
          After("auto-repeat " + KeyName(type, key) + " to the focus widget");
        } else {
          Emit(type, key, mods, true);
        }
      }
    }
    if (Chance(0.8)) Emit(QEvent::KeyRelease, key, mods, false);
  }

  void OtherKey() {
    const int last = static_cast<int>(OtherKeys.size()) - 1;
    const Qt::Key key = OtherKeys[static_cast<std::size_t>(Uniform(0, last))];
    const bool autorep = Chance(0.1);
    Emit(QEvent::KeyPress, key, RandomModifiers(), autorep);
    if (Chance(0.8)) Emit(QEvent::KeyRelease, key, Qt::NoModifier, autorep);
  }

  void FunctionKey(Qt::Key key) {
    const long aboutBefore = aboutShown_;
    if (key == Qt::Key_F2) {
      outcomeSinceNewGame_ = false;
      linesMayShow_ = false;
      ++newGames_;
    }
    Emit(QEvent::KeyPress, key, Qt::NoModifier, false);
    if (key == Qt::Key_F1) {
      if (aboutShown_ != aboutBefore + 1) Fail("F1 did not open About");
      // The offscreen platform hands the activation back to no window when
      // the dialog closes; a window manager gives it back to the main window.
      if (QApplication::activeWindow() != window_.get()) {
        window_->activateWindow();
        QApplication::processEvents();
      }
    }
    if (key == Qt::Key_F2) {
      for (int16_t c = 1; c <= rules::Cols; ++c) {
        if (rules::LowestFreeRow(c) != 1) Fail("F2 left pieces on the board");
      }
      if (window_->SelectedCol() != 1) Fail("F2 did not select column 1");
    }
    Emit(QEvent::KeyRelease, key, Qt::NoModifier, false);
  }

  void ToggleNeutralBlocks() {
    Before();
    window_->Check1()->setChecked(!window_->Check1()->isChecked());
    After(std::string("neutral blocks ") + (window_->Check1()->isChecked() ? "on" : "off"));
  }

  // Fills the board with neutral blocks up to a few free cells, by keys as
  // a player would, and switches them off again: the human's next drops then
  // fill the board, which is the way to draws, the no-move one included.
  void FillWithBlocks() {
    if (!rules::GameActive) return;
    if (!window_->Check1()->isChecked()) ToggleNeutralBlocks();
    for (int16_t c = 1; c <= rules::Cols && !testing::Test::HasFailure(); ++c) {
      for (int tries = 0; window_->SelectedCol() != c && tries < 2 * rules::Cols; ++tries) {
        const Qt::Key key = window_->SelectedCol() < c ? Qt::Key_Right : Qt::Key_Left;
        Emit(QEvent::KeyPress, key, Qt::NoModifier, false);
        Emit(QEvent::KeyRelease, key, Qt::NoModifier, false);
      }
      if (window_->SelectedCol() != c)
        return Fail("the arrows do not reach column " + std::to_string(c));
      const int level = Uniform(rules::Rows - 1, rules::Rows);
      for (int tries = 0; tries <= rules::Rows; ++tries) {
        const int16_t free = rules::LowestFreeRow(c);
        if (free == -1 || free > level) break;
        Emit(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, false);
        Emit(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, false);
        if (rules::LowestFreeRow(c) == free) return Fail("a Down release placed no block");
      }
    }
    ToggleNeutralBlocks();
  }

  void Resize() {
    const int kind = Uniform(0, 99);
    QSize client;
    if (kind < 5) {
      client = QSize(0, 0);
    } else if (kind < 15) {
      client = QSize(Uniform(1, 120), Uniform(1, 120));
    } else if (kind < 98) {
      client = QSize(Uniform(120, 1400), Uniform(100, 1000));
    } else {
      client = QSize(Uniform(1400, 3840), Uniform(1000, 2160));
      ++bigResizes_;
    }
    if (kind >= 98 && Chance(0.5)) client = QSize(3840, 2160);
    const QSize before = window_->ClientArea()->size();
    // Now and then events wait while the resize handling runs: its one pass
    // of pending events dispatches them between laying the board out and
    // painting it, and a resize among them nests a whole second run.
    QueueOnResize queue;
    std::string queued;
    int queuedDrops = 0;
    if (!client.isEmpty() && kind < 98 && Chance(0.3)) {
      for (int n = Uniform(1, 3); n > 0; --n) {
        const int k = Uniform(0, 2);
        const Qt::Key key = std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_Down}[k];
        const QEvent::Type type = key == Qt::Key_Down ? QEvent::KeyRelease : QEvent::KeyPress;
        queue.keys.push_back({type, key});
        queued += ", " + KeyName(type, key);
        if (key == Qt::Key_Down) ++queuedDrops;
      }
      if (Chance(0.3)) {
        queue.nested = QSize(Uniform(120, 1400), Uniform(100, 1000));
        queue.frame = frame_;
        queued += ", resize to " + SizeText(queue.nested);
      }
      queue.window = window_.get();
      qApp->installEventFilter(&queue);
    }
    Before(queuedDrops);
    const auto start = std::chrono::steady_clock::now();
    if (client.isEmpty()) {
      // Qt unmaps a window of no width, and keeps a client area of at least
      // 1 x 1 pixel inside a window that has one; so the empty client area
      // of a minimised window is made on the client widget itself. The next
      // resize of the window brings it back.
      window_->ClientArea()->resize(0, 0);
    } else {
      window_->resize(client + frame_);
    }
    queue.resizeReturned = true;
    QApplication::processEvents();
    qApp->removeEventFilter(&queue);
    if (queue.ranInside) ++nestedEvents_;
    if (kind >= 98)
      bigResizeSeconds_ +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++resizes_;
    const QSize now = window_->ClientArea()->size();
    if (now.isEmpty()) ++emptyResizes_;
    if (now != before) {
      // A handled resize repaints everything from the board: winning lines
      // are gone and the selector disc is back.
      linesMayShow_ = false;
      const QSize surface(window_->Surface().Width(), window_->Surface().Height());
      const qreal ratio = window_->picMain()->devicePixelRatioF();
      if (surface != now * ratio)
        Fail("the surface is " + SizeText(surface) + " for a client area of " + SizeText(now));
      if (window_->picMain()->geometry() != QRect(QPoint(0, 0), now))
        Fail("picMain does not cover the client area");
    }
    After("resize to " + SizeText(client) + " (client area " + SizeText(now) + ")" +
          (queued.empty() ? "" : " with waiting events" + queued));
  }

  static std::string SizeText(QSize s) {
    return std::to_string(s.width()) + " x " + std::to_string(s.height());
  }

  static std::string KeyName(QEvent::Type type, Qt::Key key) {
    std::string name = QKeySequence(key).toString().toStdString();
    if (key == Qt::Key_Shift) name = "Shift";
    if (key == Qt::Key_Control) name = "Ctrl";
    return std::string(type == QEvent::KeyPress ? "press " : "release ") + name;
  }

  void Emit(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, bool autorep) {
    Before(type == QEvent::KeyRelease && key == Qt::Key_Down && !autorep ? 1 : 0);
    SendKey(type, key, mods, autorep);
    After((autorep ? "auto-repeat " : "") + KeyName(type, key) +
          (mods & Qt::ShiftModifier ? " +Shift" : "") +
          (mods & Qt::ControlModifier ? " +Ctrl" : ""));
  }

  void OnMessage(QMessageBox& box) {
    const std::string text = box.text().toStdString();
    if (text != app::Game::WinText && text != app::Game::LossText && text != app::Game::DrawText)
      Fail("an unknown message: " + text);
    if (outcomeSinceNewGame_) Fail("a second outcome in one game: " + text);
    // A win or a loss ends the game before its message; a draw after it.
    if (rules::GameActive != (text == app::Game::DrawText))
      Fail(std::string("GameActive was ") + (rules::GameActive ? "true" : "false") +
           " when the game announced: " + text);
    outcomeSinceNewGame_ = true;
    // A draw draws no lines; a win or a loss does, and erases the selector.
    if (text != app::Game::DrawText) linesMayShow_ = true;
    ++outcomes_;
    if (text == app::Game::DrawText) ++draws_;
  }

  // `drops`: how many human drops (or neutral blocks) the event may make.
  void Before(int drops = 0) {
    dropsAllowed_ = drops;
    rulesGameActiveBefore_ = rules::GameActive;
    neutralBefore_ = window_->Check1()->isChecked();
  }

  void After(const std::string& what) {
    ++sent_;
    recent_.push_back(what);
    if (recent_.size() > 12) recent_.pop_front();
    Check(what);
    Snapshot();
  }

  void Snapshot() { previous_ = rules::Board; }

  void Check(const std::string& what) {
    if (testing::Test::HasFailure()) return;
    if (rules::Board.ColCount() != previous_.ColCount() ||
        rules::Board.RowCount() != previous_.RowCount())
      return Fail("the board changed its dimensions");
    int added[4] = {0, 0, 0, 0};
    bool cleared = false;
    for (int16_t c = 1; c <= rules::Cols; ++c) {
      bool emptyBelow = false;
      for (int16_t r = 1; r <= rules::Rows; ++r) {
        const int32_t code = rules::Board(c, r);
        const int32_t was = previous_(c, r);
        if (code < 0 || code > 3)
          return Fail("cell (" + std::to_string(c) + ", " + std::to_string(r) + ") holds " +
                      std::to_string(code));
        if (code != 0 && emptyBelow)
          return Fail("an empty cell under (" + std::to_string(c) + ", " + std::to_string(r) + ")");
        emptyBelow = emptyBelow || code == 0;
        if (was != 0 && code == 0) cleared = true;
        if (was != 0 && code != 0 && was != code) return Fail("a piece changed its code");
        if (was == 0 && code != 0) ++added[code];
      }
    }
    if (cleared && what != "press F2") return Fail("pieces vanished on " + what);
    // A drop adds one piece of the human's, answered by one of the
    // computer's unless it ended the game, or one neutral block alone.
    const int pieces = added[1] + added[2] + added[3];
    if (pieces > 0) {
      if (dropsAllowed_ == 0) return Fail("a piece appeared on " + what);
      if (!rulesGameActiveBefore_) return Fail("a piece was dropped while no game was on");
      const bool valid =
          neutralBefore_
              ? added[3] >= 1 && added[3] <= dropsAllowed_ && added[1] + added[2] == 0
              : added[1] >= 1 && added[1] <= dropsAllowed_ && added[2] <= added[1] && added[3] == 0;
      if (!valid) return Fail("the drop added the wrong pieces");
      if (!neutralBefore_ && added[2] < added[1] && rules::GameActive)
        return Fail("the computer did not answer a drop that did not end the game");
      drops_ += added[1] + added[3];
    }
    if (rules::GameActive == outcomeSinceNewGame_)
      return Fail(std::string("GameActive is ") + (rules::GameActive ? "true" : "false") +
                  (outcomeSinceNewGame_ ? " after an outcome" : " with no outcome announced"));
    CheckPicture();
  }

  // The picture holds what the board holds: every hole centre in its piece's
  // colour, the selector disc above the selected column, and the background
  // at the other selector positions that lie above the board (on a tall
  // surface they overlap its top edge). Not while winning lines may cross the
  // holes, nor while the holes are too small to have an inside.
  void CheckPicture() {
    if (linesMayShow_) return;
    const view::Surface& surface = window_->Surface();
    const view::BoardLayout& layout = window_->Layout();
    if (layout.HoleRadius < 4) return;
    for (int16_t c = 1; c <= rules::Cols; ++c) {
      for (int16_t r = 1; r <= rules::Rows + 1; ++r) {
        const rules::CellPos p = view::HoleCentre(c, r);
        const bool selector = r > rules::Rows;
        if (p.x < 0 || p.y < 0 || p.x >= surface.Width() || p.y >= surface.Height()) {
          // The rounded radii can push the outer holes of a small board a few
          // pixels past its edge; a large board has room to spare.
          if (layout.HoleRadius < 16) continue;
          return Fail("hole (" + std::to_string(c) + ", " + std::to_string(r) +
                      ") lies off the surface");
        }
        if (selector && c != window_->SelectedCol() && p.y >= layout.BoardTop) continue;
        const int32_t expected = !selector                     ? ColourOfCode(rules::Board(c, r))
                                 : c == window_->SelectedCol() ? rules::HumanColour
                                                               : surface.BackgroundColour();
        const int32_t colour = surface.PixelAt(p.x, p.y);
        if (colour != expected) {
          char text[160];
          std::snprintf(text, sizeof text, "%s (%d, %d) shows 0x%06X, expected 0x%06X",
                        selector ? "selector position" : "hole", c, r,
                        static_cast<unsigned>(colour), static_cast<unsigned>(expected));
          return Fail(text);
        }
      }
    }
  }

  void Fail(const std::string& what) {
    std::ostringstream history;
    for (const std::string& e : recent_) history << "    " << e << "\n";
    ADD_FAILURE() << what << "\n  after event " << sent_ << " of seed " << seed_
                  << "\n  client area " << SizeText(window_->ClientArea()->size())
                  << ", selected column " << window_->SelectedCol() << ", selector drawn at "
                  << window_->SelectorColumn() << ", game "
                  << (rules::GameActive ? "active" : "over") << ", neutral blocks "
                  << (window_->Check1()->isChecked() ? "on" : "off") << ", active window "
                  << (QApplication::activeWindow() == window_.get() ? "main"
                      : QApplication::activeWindow() == nullptr     ? "none"
                                                                    : "other")
                  << ", focus "
                  << (QApplication::focusWidget() == window_->picMain() ? "picMain"
                      : QApplication::focusWidget() == nullptr          ? "none"
                                                                        : "other")
                  << "\n  last events:\n"
                  << history.str() << "  board, top row first:\n"
                  << BoardText();
  }

  uint64_t seed_;
  std::mt19937_64 events_;
  opponent::ClockSeededRandom gameRandom_;
  std::unique_ptr<app::Main> window_;
  QSize frame_;
  rules::BoardGrid previous_;
  std::deque<std::string> recent_;
  bool outcomeSinceNewGame_ = false;
  bool linesMayShow_ = false;
  bool rulesGameActiveBefore_ = false;
  bool neutralBefore_ = false;
  int dropsAllowed_ = 0;
  long sent_ = 0;
  long outcomes_ = 0;
  long draws_ = 0;
  long newGames_ = 0;
  long resizes_ = 0;
  long bigResizes_ = 0;
  long emptyResizes_ = 0;
  long nestedEvents_ = 0;
  double bigResizeSeconds_ = 0;
  long aboutShown_ = 0;
  long drops_ = 0;
};

TEST(SoakTest, RandomEventsKeepBoardGameStateAndPictureConsistent) {
  const uint64_t seed = SoakSeed();
  const long events = SoakEvents();
  std::printf("soak seed %llu (replay with KZ_SOAK_SEED=%llu), %ld events\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), events);
  std::fflush(stdout);
  // A failing run names its seed again at its end, however it ends.
  struct SeedOnFailure {
    uint64_t seed;
    ~SeedOnFailure() {
      if (testing::Test::HasFailure()) {
        std::printf("soak FAILED with seed %llu (replay with KZ_SOAK_SEED=%llu)\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
      }
    }
  } seedOnFailure{seed};
  const auto start = std::chrono::steady_clock::now();
  Soak soak(seed);
  soak.Start();
  ASSERT_FALSE(testing::Test::HasFailure());
  soak.Run(events);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %ld events in %.1f s: %ld drops, %ld outcomes (%ld draws), %ld new games, %ld About "
      "boxes, %ld resizes (%ld to an empty client area, %ld with events dispatched inside the "
      "handling, %ld big ones taking %.1f s)\n",
      soak.Sent(), seconds, soak.Drops(), soak.Outcomes(), soak.Draws(), soak.NewGames(),
      soak.AboutShown(), soak.Resizes(), soak.EmptyResizes(), soak.NestedEvents(),
      soak.BigResizes(), soak.BigResizeSeconds());
  EXPECT_GE(soak.Sent(), events);
  // A full-length stream must really play: pieces drop and games end.
  if (events >= 10000) {
    EXPECT_GT(soak.Drops(), 0);
    EXPECT_GT(soak.Outcomes(), 0);
  }
}

}  // namespace
