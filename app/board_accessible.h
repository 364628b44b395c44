// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the main window shows itself to a screen reader: picMain as the game
// board with its spoken description, and a client area that offers only the
// controls that are shown.

#include <QAccessible>
#include <QString>
#include <QVersionNumber>
#include <functional>

namespace app {

class PicMain;

// Makes picMain and the client area use the interfaces below; once per run.
void InstallBoardAccessibility();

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

// Sets what the board tells a screen reader and has it spoken, on the
// board's speech path, also when the text is the same as before.
void AnnounceBoard(PicMain& picMain, const QString& description);

// Where the board's events go: QAccessible::updateAccessibility by default.
// Tests replace it, since Qt drops every event on a platform without
// accessibility, such as offscreen. An empty function restores the default.
using AccessibilityEventSender = std::function<void(QAccessibleEvent& event)>;
void SetAccessibilityEventSender(AccessibilityEventSender sender);

// The board's accessible name and role.
inline const QString BoardName = QStringLiteral("Speelbord");
constexpr QAccessible::Role BoardRole = QAccessible::Canvas;

}  // namespace app
