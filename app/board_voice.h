// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the board tells a screen reader, and how it reaches one.

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QVersionNumber>
#include <functional>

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
};
SpeechPath SpeechPathFor(const QVersionNumber& runningQt, bool builtWithAnnouncements);
// The path for the Qt this program runs on and was built with.
SpeechPath BoardSpeechPath();

// Where the board's events go. Empty: QAccessible::updateAccessibility.
// Tests give their own, since Qt drops every event on a platform without
// accessibility, such as offscreen.
using AccessibilityEventSender = std::function<void(QAccessibleEvent& event)>;

// The board's spoken state: the description its accessible object gives
// (board_accessible.cpp), and how often it has been told. A child of
// picMain, made with it by the window.
class BoardVoice : public QObject {
  Q_OBJECT

 public:
  BoardVoice(PicMain& board, AccessibilityEventSender send);

  // Sets what the board tells and has it spoken, on the board's speech
  // path, also when the text is the same as before.
  void Announce(const QString& description);

  const QString& Description() const { return description_; }
  int Announcements() const { return announcements_; }

  // The voice of this board, if it has one.
  static const BoardVoice* Of(const QObject* board);

 private:
  void Send(QAccessibleEvent& event) const;

  PicMain& board_;
  const AccessibilityEventSender send_;
  QString description_;
  int announcements_ = 0;
};

}  // namespace app
