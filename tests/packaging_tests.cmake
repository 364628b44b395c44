# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What `cmake --install` and `make package` produce. Both install the build
# tree and write its install manifest, so they never run at the same time.
# Each skips (exit 77) when a tool of Debian's it needs is missing.
find_program(KZ_BASH bash REQUIRED)
add_test(NAME packaging.install_tree
  COMMAND ${KZ_BASH} ${PROJECT_SOURCE_DIR}/packaging/check_install_tree.sh ${CMAKE_BINARY_DIR})
add_test(NAME packaging.deb
  COMMAND ${KZ_BASH} ${PROJECT_SOURCE_DIR}/packaging/check_deb.sh ${CMAKE_BINARY_DIR})
set_tests_properties(packaging.install_tree packaging.deb PROPERTIES
  LABELS packaging RESOURCE_LOCK kz_install_tree TIMEOUT 120 SKIP_RETURN_CODE 77)
