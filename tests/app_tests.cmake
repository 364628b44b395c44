# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_test(main_window_test OWN_MAIN
  SOURCES main_window_test.cpp qt_test_main.cpp
  LIBS kz_app Qt6::Test)

# The same window on a screen scaled by 2: the board is painted in device pixels.
# (The test main picks the offscreen platform itself.)
add_executable(main_window_hidpi_test main_window_hidpi_test.cpp qt_test_main.cpp)
target_link_libraries(main_window_hidpi_test PRIVATE kz_app Qt6::Test GTest::gtest)
target_include_directories(main_window_hidpi_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(main_window_hidpi_test
  PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2" TIMEOUT 60
  DISCOVERY_TIMEOUT 60)

# What a screen reader is told: the board's Dutch texts on their own, and the
# window's accessible objects and the events they send (offscreen).
add_executable(board_speech_test board_speech_test.cpp)
target_link_libraries(board_speech_test PRIVATE kz_app GTest::gtest_main)
target_include_directories(board_speech_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(board_speech_test PROPERTIES TIMEOUT 30 DISCOVERY_TIMEOUT 60)
add_executable(board_accessible_test board_accessible_test.cpp qt_test_main.cpp)
target_link_libraries(board_accessible_test PRIVATE kz_app Qt6::Test GTest::gtest)
target_include_directories(board_accessible_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(board_accessible_test
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60
  DISCOVERY_TIMEOUT 60)

# The window moved between two screens of different scale.
add_executable(main_window_screens_test main_window_screens_test.cpp qt_test_main.cpp)
target_link_libraries(main_window_screens_test PRIVATE kz_app Qt6::Test GTest::gtest)
target_include_directories(main_window_screens_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(main_window_screens_test
  PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/two_screens.json"
    TIMEOUT 60
  DISCOVERY_TIMEOUT 60)

kz_test(message_box_test OWN_MAIN
  SOURCES message_box_test.cpp qt_test_main.cpp
  LIBS kz_app Qt6::Test)

kz_test(program_icon_test OWN_MAIN
  SOURCES program_icon_test.cpp qt_test_main.cpp
  LIBS kz_app kz_icon_painting)
