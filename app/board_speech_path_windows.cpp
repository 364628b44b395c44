// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows' screen readers listen on UI Automation.
#include "app/board_voice.h"

namespace app {

SpeechPath BoardSpeechPath() {
  return SpeechPath::UiaNotification;
}

}  // namespace app
