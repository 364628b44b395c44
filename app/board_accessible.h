// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the main window shows itself to a screen reader: picMain as the game
// board with its spoken description (board_voice.h), and a client area that
// offers only the controls that are shown.

#include <QAccessible>
#include <QString>

#include "speech/board_speech.h"

namespace app {

class PicMain;

// Makes picMain and the client area use the interfaces below; once per run.
void InstallBoardAccessibility();

// The board's accessible name and role.
inline const QString BoardName = QString::fromStdString(speech::BoardName);
constexpr QAccessible::Role BoardRole = QAccessible::Canvas;

}  // namespace app
