# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What `cmake --install` produces (the Debian package is lintian's, piuparts'
# and autopkgtest's to check: make check-package). It skips (exit 77) when a
# tool it needs is missing. Linux only (Debian's package and its desktop
# integration), and only when asked for (KZ_DESKTOP_TESTS), since it needs
# tools a package build does not have.
if(WIN32 OR NOT KZ_DESKTOP_TESTS)
  return()
endif()
find_program(KZ_BASH bash REQUIRED)
add_test(NAME packaging.install_tree
  COMMAND ${KZ_BASH} ${PROJECT_SOURCE_DIR}/packaging/check_install_tree.sh ${CMAKE_BINARY_DIR})
set_tests_properties(packaging.install_tree PROPERTIES
  LABELS packaging TIMEOUT 120 SKIP_RETURN_CODE 77)
