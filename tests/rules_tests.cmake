# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_test(rules_test
  SOURCES board_test.cpp check_four_test.cpp check_open_three_test.cpp
  LIBS kz_rules)
kz_test(opponent_test
  SOURCES choose_column_test.cpp computer_move_test.cpp
  LIBS kz_opponent)
