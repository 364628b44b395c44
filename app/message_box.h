// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one way the game shows a modal message: a QMessageBox with one OK
// button.
#include <QMessageBox>
#include <functional>
#include <string>

namespace app {

enum class MessageIcon { None, Information };

// Shows `box` modally and returns once it is closed. The window is given
// one when it is made; an empty one runs QMessageBox::exec. Tests give
// theirs to read and close the box.
using MessageBoxRunner = std::function<void(QMessageBox& box)>;

// The narrowest box, in logical pixels: room for the title in a title bar.
constexpr int MessageBoxMinimumWidth = 240;

void ShowMessage(QWidget* parent, const std::string& text, const std::string& title,
                 MessageIcon icon, const MessageBoxRunner& run);

}  // namespace app
