# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Robustness: the seeded soak test of the real main window, and the fuzz
# target of the rules (a corpus replay here, libFuzzer with KZ_FUZZ).
# The soak test is the suite's longest by far (40 s under qemu-user): a high
# COST has a parallel CTest start it first, not leave it running alone last.
kz_test(soak_test QT_MAIN TIMEOUT 300 COST 1000
  SOURCES soak_test.cpp
  LIBS kz_app Qt6::Test)
add_subdirectory(fuzz)

# Linux only: the window when memory runs out, under a limit on the address
# space set with Linux's setrlimit and measured in /proc/self/statm, neither
# of which Windows has (a limit through a Windows job object is not tried).
if(NOT WIN32)
  kz_test(main_window_memory_limit_test QT_MAIN
    SOURCES main_window_memory_limit_test.cpp
    LIBS kz_app Qt6::Test)
endif()
