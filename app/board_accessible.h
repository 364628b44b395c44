// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the main window shows itself to a screen reader: picMain as the game
// board with its spoken description, and a client area that offers only the
// controls that are shown.

#include <QAccessible>
#include <QString>
#include <functional>

namespace app {

class PicMain;

// Makes picMain and the client area use the interfaces below; once per run.
void InstallBoardAccessibility();

// Sets what the board tells a screen reader and has it spoken, also when the
// text is the same as before. picMain sends two events: a description change,
// which keeps the screen reader's copy of the description right, and a value
// change (the value counts the announcements), on which Orca reads the
// focused board again, its label (the same text) included. Orca does not
// speak a description or name change here: Qt 6.4's AT-SPI bridge sends the
// object instead of the new text with them.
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
