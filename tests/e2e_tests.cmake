# The real program on a private virtual X server, driven by X key events and
# judged from screenshots. Serial: it needs the machine's attention for the
# held-key timing, and its screenshots go into e2e-failures/ here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e_smoke
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
          --binary $<TARGET_FILE:kolom-zet>
          --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
set_tests_properties(e2e_smoke PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE LABELS e2e)

# The program as a screen reader meets it: an AT-SPI client and Orca follow a
# whole game played with X key presses, in a private D-Bus session. It needs
# the system python3, which has pyatspi. What Orca said is kept beside it.
add_test(NAME e2e_screen_reader
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_screen_reader.py
          --binary $<TARGET_FILE:kolom-zet>
          --speech-log ${CMAKE_CURRENT_BINARY_DIR}/e2e-screen-reader-speech.txt)
set_tests_properties(e2e_screen_reader PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE LABELS e2e)
