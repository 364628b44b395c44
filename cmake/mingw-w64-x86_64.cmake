# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads variant, which has std::thread). Used for Qt itself
# (scripts/build-qt-windows) and for the game (make build-windows), where
# KZ_QT_WINDOWS names the Qt that script built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# try_compile() reads this file again in a project of its own: hand it the Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KZ_QT_WINDOWS)
if(KZ_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KZ_QT_WINDOWS}")
  # Qt's tools (moc, rcc, uic) are the host's, of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
