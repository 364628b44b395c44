# The real program on private desktops, driven by real key events and judged
# from screenshots: a bare X server, an X server with the openbox window
# manager, and the headless sway Wayland compositor. Serial: they need the
# machine's attention for the held-key timing, and their screenshots go into
# e2e-failures/ here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(desktop xvfb openbox sway)
  if(desktop STREQUAL "xvfb")
    set(name e2e_smoke)
  elseif(desktop STREQUAL "sway")
    set(name e2e_smoke_wayland)
  else()
    set(name e2e_smoke_${desktop})
  endif()
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py
            --desktop ${desktop}
            --binary $<TARGET_FILE:kolom-zet>
            --box-screenshot ${CMAKE_CURRENT_BINARY_DIR}/e2e-outcome-box-${desktop}.png
            --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE LABELS e2e)
endforeach()
