#!/usr/bin/env bash
# Builds the Run key check for Windows with mingw-w64 and runs it under Wine in a prefix of its
# own. Skipped (77) where either tool is missing,
# or failed where CORVANE_REQUIRE_WINE is set (the test command sets it).
set -euo pipefail
src=$1
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  [[ -n ${CORVANE_REQUIRE_WINE:-} ]] || exit 77
  echo "mingw-w64 (x86_64-w64-mingw32-g++-posix) or Wine is missing: run scripts/deps" >&2
  exit 1
fi
work=$(mktemp -d /tmp/corvane-runkey.XXXXXX)
trap 'WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++-posix -std=c++20 -static -Wall -Wextra -Werror -I"$src/src" \
  "$src/src/platform/win/RunKey.cpp" "$src/tests/autostart/runkey_check.cpp" -o "$work/check.exe"
WINEPREFIX=$work/prefix WINEDEBUG=-all wine "$work/check.exe" 2>/dev/null
