// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one way the game shows a modal message: a QMessageBox with one OK
// button. Tests replace the runner to read and close the box.
#include <QMessageBox>
#include <functional>
#include <string>

#include "opponent/computer_move.h"

namespace app {

// Shows `box` modally and returns once it is closed; QMessageBox::exec by
// default.
using MessageBoxRunner = std::function<void(QMessageBox& box)>;
void SetMessageBoxRunner(MessageBoxRunner runner);

// The narrowest box, in logical pixels: room for the title in a title bar.
constexpr int MessageBoxMinimumWidth = 240;

void ShowMessage(QWidget* parent, const std::string& text, const std::string& title,
                 opponent::MessageIcon icon);

}  // namespace app
