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
  LabelReread,
  // Qt 6.8 and later send the new text with a description change, and Orca
  // speaks the new description of the focused board: the board's own
  // description is all it needs. No label here: Orca 48 keeps the label it
  // read once, and reads it again stale on every value change.
  DescriptionChange,
};
SpeechPath SpeechPathFor(const QVersionNumber& runningQt);
// The path for the Qt this program runs on.
SpeechPath BoardSpeechPath();

// Sets what the board tells a screen reader and has it spoken, also when the
// text is the same as before. On the label path picMain sends a description
// change and a value change. On the description path it sends a description
// change when the text changed; the same text again (a second refused drop)
// is an announcement (Qt 6.8 and later), since no description changed.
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
