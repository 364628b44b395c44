// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where screen readers listen on AT-SPI: the path depends on the Qt that
// runs the program and the one it was built with.
#include <QLibraryInfo>

#include "app/board_voice.h"

namespace app {

SpeechPath BoardSpeechPath() {
  static const SpeechPath path =
      SpeechPathFor(QLibraryInfo::version(), QT_VERSION >= QT_VERSION_CHECK(6, 8, 0));
  return path;
}

}  // namespace app
