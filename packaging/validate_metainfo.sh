#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs AppStream's validator, pedantic and off line, on a metainfo file or on
# an installed tree, and accepts exactly one issue: the missing home page.
# Usage: validate_metainfo.sh validate <metainfo file>
#        validate_metainfo.sh validate-tree <root folder>
#
# The project has no web site, and a packager who has one for it sets
# KZ_HOMEPAGE. Without it the metainfo names no home page, which AppStream
# 1.0 and later report as the warning url-homepage-missing; older validators
# do not know that tag and refuse an override of it. On 1.0 and later the
# validator's own --override lowers that one tag to an information, so every
# other warning and error still fails the validation.
set -euo pipefail
mode=${1:?usage: validate_metainfo.sh validate|validate-tree <path>}
path=${2:?usage: validate_metainfo.sh validate|validate-tree <path>}

case $mode in
  validate) metainfo=("$path") ;;
  validate-tree) metainfo=("$path"/usr/share/metainfo/*.xml) ;;
  *) echo "validate_metainfo.sh: unknown mode $mode" >&2; exit 2 ;;
esac

options=(--no-net --pedantic)
major=$(appstreamcli --version | grep -Eo '[0-9]+\.[0-9]+' | head -n 1 | cut -d. -f1)
if [ "${major:-0}" -ge 1 ] && ! grep -q '<url type="homepage">' "${metainfo[@]}"; then
  options+=(--override=url-homepage-missing=info)
fi
exec appstreamcli "$mode" "${options[@]}" "$path"
