// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace app {

// Asks the X server to report a held key as repeated presses and one release
// when it is let go. Without it the server sends a release before every
// repeated press, and Qt tells those apart from a real release only when the
// press has already arrived: on a busy machine a held Down arrow would then
// drop several pieces. Does nothing on other window systems (the build picks
// the file of the one it is for: key_repeat_x11.cpp, key_repeat_windows.cpp).
void UseDetectableAutoRepeat();

}  // namespace app
