# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The whole program: a drop with the computer's reply and a resize, each
# repainted, on a real main window.
kz_bench(drop_bench SOURCES drop_bench.cpp LIBS kz_app)

# The floor the game's start-up is measured against: a plain Qt main window of
# the same size with a menu bar, built with the same Qt and flags. Not a
# benchmark itself: bench/startup/measure_startup.py runs it beside kolom-zet.
add_executable(minimal_window startup/minimal_window.cpp)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
