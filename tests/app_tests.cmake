# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_test(main_window_test QT_MAIN
  SOURCES main_window_test.cpp
  LIBS kz_app Qt6::Test)

# The game's turns as they reach the player: pictures, news and boxes in order.
kz_test(game_test QT_MAIN
  SOURCES game_test.cpp
  LIBS kz_app Qt6::Test)

# The same window on a screen scaled by 2: the board is painted in device pixels.
# (The test main picks the offscreen platform itself.)
kz_test(main_window_hidpi_test QT_MAIN ENVIRONMENT "QT_SCALE_FACTOR=2"
  SOURCES main_window_hidpi_test.cpp
  LIBS kz_app Qt6::Test)

# What a screen reader is told: the window's accessible objects and the
# events they send (offscreen); the words are speech_tests.cmake's.
kz_test(board_accessible_test QT_MAIN
  SOURCES board_accessible_test.cpp
  LIBS kz_app Qt6::Test)

# The window moved between two screens of different scale; its main gives
# the second screen its scale.
kz_test(main_window_screens_test OWN_MAIN
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/two_screens.json"
  SOURCES main_window_screens_test.cpp
  LIBS kz_app Qt6::Test)

kz_test(message_box_test QT_MAIN
  SOURCES message_box_test.cpp
  LIBS kz_app Qt6::Test)

# The committed icon images against the painting, and the program's icon
# against the committed files (read from the source tree).
kz_test(program_icon_test QT_MAIN
  SOURCES program_icon_test.cpp
  LIBS kz_app kz_icon_painting)
target_compile_definitions(program_icon_test PRIVATE KZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# About's picture on a screen scaled by 2: the committed image of its device pixels.
kz_test(about_icon_hidpi_test QT_MAIN ENVIRONMENT "QT_SCALE_FACTOR=2"
  SOURCES about_icon_hidpi_test.cpp
  LIBS kz_app)
target_compile_definitions(about_icon_hidpi_test PRIVATE KZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The same window at fractional scales, where the client area's device size
# is not its logical size times the scale.
foreach(scale 1.25 1.5)
  string(REPLACE "." "_" id ${scale})
  kz_test(main_window_fractional_${id}_test QT_MAIN ENVIRONMENT "QT_SCALE_FACTOR=${scale}"
    SOURCES main_window_fractional_test.cpp
    LIBS kz_app Qt6::Test)
endforeach()

# Linux only: Wayland's answer to whether a native window keeps its scale
# (native_window_scale_wayland.cpp; Windows' has none to test).
if(NOT WIN32)
  kz_test(native_window_scale_test TIMEOUT 30
    SOURCES native_window_scale_test.cpp
    LIBS kz_app)
endif()
