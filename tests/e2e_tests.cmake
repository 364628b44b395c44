# The real program on a private virtual X server, driven by X key events and
# judged from screenshots. Serial: it needs the machine's attention for the
# held-key timing, and its screenshots go into e2e-failures/ here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e_smoke
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
          --binary $<TARGET_FILE:kolom-zet>
          --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
set_tests_properties(e2e_smoke PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE LABELS e2e)
