# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Robustness: the seeded soak test of the real main window, and the fuzz
# target of the rules (a corpus replay here, libFuzzer with KZ_FUZZ).
kz_test(soak_test OWN_MAIN TIMEOUT 300
  SOURCES soak_test.cpp qt_test_main.cpp
  LIBS kz_app Qt6::Test)
add_subdirectory(fuzz)
