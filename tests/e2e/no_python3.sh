#!/bin/sh

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Stands in for python3 in the end-to-end tests where python3 was not found:
# the test skips (CTest's SKIP_RETURN_CODE) and says why.
echo "SKIP: python3 is not installed (scripts/install-deps installs it)"
exit 77
