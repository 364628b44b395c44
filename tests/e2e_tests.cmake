# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program on private desktops, driven by real key events and judged
# from screenshots: a bare X server, an X server with the openbox window
# manager, and the headless sway Wayland compositor. Serial: they need the
# machine's attention for the held-key timing, and their screenshots go into
# e2e-failures/ here. Each skips (exit 77) when a tool it needs is missing,
# and says which.
#
# Linux only (X11, Wayland, AT-SPI and Orca), and only when asked for
# (KZ_DESKTOP_TESTS), since they need tools a package build does not have.
if(WIN32 OR NOT KZ_DESKTOP_TESTS)
  return()
endif()

# The drivers import the system's python3-gi and pyatspi, so the interpreter
# is the system's, under /usr, not a virtual environment's. Without one the
# tests are still registered, and skip.
if(NOT DEFINED Python3_ROOT_DIR)
  set(Python3_ROOT_DIR /usr)
endif()
set(Python3_FIND_VIRTUALENV STANDARD)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(e2e_python ${Python3_EXECUTABLE})
else()
  set(e2e_python sh -c "echo 'SKIP: python3 is not installed (scripts/install-deps installs it)' && exit 77")
endif()
foreach(desktop xvfb openbox sway)
  if(desktop STREQUAL "xvfb")
    set(name e2e_smoke)
  elseif(desktop STREQUAL "sway")
    set(name e2e_smoke_wayland)
  else()
    set(name e2e_smoke_${desktop})
  endif()
  add_test(NAME ${name}
    COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
            --desktop ${desktop}
            --binary $<TARGET_FILE:kolom-zet>
            --box-screenshot ${CMAKE_CURRENT_BINARY_DIR}/e2e-outcome-box-${desktop}.png
            --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE LABELS e2e
    SKIP_RETURN_CODE 77)
endforeach()

# The same scenario on the desktops most Debian users run, with the program as
# a native Wayland client: GNOME's mutter, headless, in both of its layouts of
# a scaled monitor, and Plasma's kwin on a virtual output; and, as a test of
# its own, the changes of the scale with a game in progress. They skip (77)
# where the compositor or a tool is missing.
foreach(desktop mutter mutter-logical kwin)
  string(REPLACE "-" "_" id ${desktop})
  foreach(scenario smoke scale)
    add_test(NAME e2e_${scenario}_${id}
      COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
              --desktop ${desktop} --scenario ${scenario}
              --binary $<TARGET_FILE:kolom-zet>
              --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
    set_tests_properties(e2e_${scenario}_${id} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE
                         SKIP_RETURN_CODE 77 LABELS e2e)
  endforeach()
endforeach()

# Fractional scales (1.25, 1.5), with a game in progress and from the start:
# the picture is the client area's device pixels as the compositor shows
# them. On sway, kwin, and mutter in the layout that offers such scales. With
# a Qt before 6.6 they do not run: Qt 6.4 draws no fractional scale on
# Wayland, and the compositor scales its picture.
foreach(desktop sway mutter-logical kwin)
  string(REPLACE "-" "_" id ${desktop})
  add_test(NAME e2e_fractional_${id}
    COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
            --desktop ${desktop} --scenario fractional
            --binary $<TARGET_FILE:kolom-zet>
            --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
  set_tests_properties(e2e_fractional_${id} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE
                       SKIP_RETURN_CODE 77 LABELS e2e)
  if(Qt6_VERSION VERSION_LESS 6.6)
    set_tests_properties(e2e_fractional_${id} PROPERTIES DISABLED TRUE)
  endif()
endforeach()

# The program as a screen reader meets it: an AT-SPI client and Orca follow a
# whole game played with X key presses, in a private D-Bus session. What Orca
# said is kept beside it.
add_test(NAME e2e_screen_reader
  COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_screen_reader.py
          --binary $<TARGET_FILE:kolom-zet>
          --speech-log ${CMAKE_CURRENT_BINARY_DIR}/e2e-screen-reader-speech.txt)
set_tests_properties(e2e_screen_reader PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE LABELS e2e
  SKIP_RETURN_CODE 77)

# The program as a magnifier follows it: on a private Xvfb with the
# accessibility bus, the place of the board that AT-SPI reports selected
# after each key lies over the selector disc of the screenshot; and the same
# with the program scaled by Qt to 2, where Qt's bridge gives the extents in
# logical pixels (docs/desktop-defects.md).
foreach(scale 1 2)
  if(scale EQUAL 1)
    set(name e2e_magnifier)
  else()
    set(name e2e_magnifier_scale${scale})
  endif()
  add_test(NAME ${name}
    COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_magnifier.py
            --binary $<TARGET_FILE:kolom-zet> --scale ${scale}
            --failure-shot ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures/${name}.png)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE LABELS e2e
    SKIP_RETURN_CODE 77)
endforeach()

# The start-up notification the desktop entry promises (StartupNotify): on a
# private Xvfb the program started with DESKTOP_STARTUP_ID must send the
# message that ends its launcher's feedback.
add_test(NAME e2e_startup_notify
  COMMAND ${e2e_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_startup_notify.py
          --binary $<TARGET_FILE:kolom-zet>)
set_tests_properties(e2e_startup_notify PROPERTIES TIMEOUT 60 LABELS e2e SKIP_RETURN_CODE 77)
