# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_test(gradient_test
  SOURCES gradient_test.cpp
  LIBS kz_about)
kz_test(about_dialog_test QT_MAIN
  SOURCES about_dialog_test.cpp
  LIBS kz_about Qt6::Test)
