# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

kz_bench(rules_bench SOURCES rules_bench.cpp LIBS kz_opponent)
