# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows program on a Windows desktop as Wine gives it (Xvfb, openbox,
# Wine's X11 driver), installed and uninstalled by its installer in a private
# prefix. The fixture windows_packages packs the installer from the program
# just built (scripts/pack-windows, about 15 s) where make windows puts it,
# with make windows' defaults: the same bytes. The host's python3 runs the
# driver.
if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Windows" AND CMAKE_CROSSCOMPILING))
  return()
endif()
add_test(NAME windows_packages
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/pack-windows $<TARGET_FILE:kolom-zet>
          ${PROJECT_SOURCE_DIR}/icons/windows/kolom-zet.ico ${PROJECT_VERSION} ${CMAKE_BINARY_DIR})
set_tests_properties(windows_packages PROPERTIES TIMEOUT 180 LABELS e2e
                     FIXTURES_SETUP windows_installer)
if(EXISTS /usr/bin/python3)
  set(e2e_wine_python /usr/bin/python3)
else()
  set(e2e_wine_python sh -c "echo 'SKIP: python3 is not installed (scripts/install-deps installs it)' && exit 77")
endif()
add_test(NAME e2e_smoke_wine
  COMMAND ${e2e_wine_python} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_smoke.py --desktop wine
          --binary ${CMAKE_BINARY_DIR}/kolom-zet-${PROJECT_VERSION}-win64-setup.exe
          --failure-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-failures)
set_tests_properties(e2e_smoke_wine PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE LABELS e2e
                     SKIP_RETURN_CODE 77 FIXTURES_REQUIRED windows_installer)
