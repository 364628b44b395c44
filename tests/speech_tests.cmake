# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The board's Dutch words for a screen reader, on their own: no Qt.
kz_test(board_speech_test TIMEOUT 30
  SOURCES board_speech_test.cpp
  LIBS kz_speech)
