# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_test(view_test
  SOURCES surface_test.cpp spans_test.cpp layout_test.cpp painting_test.cpp
  LIBS kz_view)
