// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the board tells a screen reader, and how it reaches one.

#include <QAccessible>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVersionNumber>
#include <cstdint>
#include <functional>

#include "view/layout.h"

namespace app {

class PicMain;

// How the board's news reaches a screen reader. What works depends on the
// AT-SPI bridge of the Qt that runs the program, so it is chosen at run time.
enum class SpeechPath {
  // Qt before 6.8 sends a description or name change without the new text
  // (the object in its place), and Orca speaks none of them. A value change
  // (the value counts the announcements) makes Orca read the focused board
  // again, its label included: a hidden object whose name is the state.
  // Orca 43 reads the label afresh each time.
  LabelReread,
  // Qt 6.8 and later: an announcement, which Orca 48 and later speak as it
  // comes, the same news again included. No label (Orca 48 keeps one it read
  // once and reads it again stale) and no description change (Orca speaks
  // that too, or leaves it out when it finds it like the one before, as
  // "Kolom 2: zes vrij." after "Kolom 3: zes vrij."). The description is
  // still the state: Orca reads it afresh when the board gets the focus,
  // as at start-up, where the window is not active yet and nothing is
  // announced.
  Announcement,
  // A program built before Qt 6.8 on a later Qt: no announcements to send,
  // and the description change carries its text, which Orca speaks when it
  // differs enough from the one before.
  DescriptionChange,
  // Windows' UI Automation: Qt's bridge drops a description change and
  // raises a notification, which Narrator and NVDA speak as it comes, only
  // for a value change whose value is text. The news goes out as such a
  // value change; the board offers no value of its own.
  UiaNotification,
};
// The path of AT-SPI for the Qt the program runs on and was built with.
SpeechPath SpeechPathFor(const QVersionNumber& runningQt, bool builtWithAnnouncements);
// The path of the platform this program is built for, and the Qt it runs
// on (board_speech_path_<platform>.cpp).
SpeechPath BoardSpeechPath();

// Where the board's events go. Empty: QAccessible::updateAccessibility.
// Tests give their own, since Qt drops every event on a platform without
// accessibility, such as offscreen.
using AccessibilityEventSender = std::function<void(QAccessibleEvent& event)>;

// The board's spoken state: the description its accessible object gives
// (board_accessible.cpp), how often it has been told, and the column whose
// place above the board holds the selector disc, for a magnifier to follow.
// A child of picMain, made with it by the window, which lays the board out
// in `layout`.
class BoardVoice : public QObject {
  Q_OBJECT

 public:
  BoardVoice(PicMain& board, const view::BoardLayout& layout, AccessibilityEventSender send);

  // Sets what the board tells and has it spoken, on the board's speech
  // path, also when the text is the same as before.
  void Announce(const QString& description);
  // The selector disc has come above column `col`: that column's place
  // becomes the selected one, which a magnifier moves to. Told only in the
  // active window: at start-up a magnifier goes to the focused board.
  void SelectPlace(int16_t col);

  const QString& Description() const { return description_; }
  int Announcements() const { return announcements_; }
  int16_t SelectedPlace() const { return selectedPlace_; }
  // Where the selector disc above column `col` is on the screen, in the
  // screen's logical pixels.
  QRect PlaceOnScreen(int16_t col) const;

  // The voice of this board, if it has one.
  static const BoardVoice* Of(const QObject* board);

 private:
  void Send(QAccessibleEvent& event) const;

  PicMain& board_;
  const view::BoardLayout& layout_;
  const AccessibilityEventSender send_;
  QString description_;
  int announcements_ = 0;
  int16_t selectedPlace_ = 0;
};

}  // namespace app
