// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/key_repeat.h"

namespace app {

// Windows repeats a held key's key-down and sends one key-up when it is let
// go; Qt hands each repeat on as a release and a press both marked as
// repeats, which the game tells from the real release. Nothing to ask for.
void UseDetectableAutoRepeat() {}

}  // namespace app
