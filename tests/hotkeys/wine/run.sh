#!/usr/bin/env bash
# Builds the keyboard hook check for Windows with mingw-w64 and runs it under Wine in a prefix of
# its own. Skipped (77) where either tool is missing,
# or failed where CORVANE_REQUIRE_WINE is set (the test command sets it).
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../../.." && pwd)}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  [[ -n ${CORVANE_REQUIRE_WINE:-} ]] || exit 77
  echo "mingw-w64 (x86_64-w64-mingw32-g++-posix) or Wine is missing: run scripts/deps" >&2
  exit 1
fi
work=$(mktemp -d /tmp/corvane-wine-hook.XXXXXX)
trap 'WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++-posix -std=c++20 -static -Wall -Wextra -Wpedantic -Wshadow \
  -Wold-style-cast -Wconversion -Werror -I"$src/src" \
  "$src/tests/hotkeys/wine/hook_under_wine.cpp" "$src/src/platform/win/Win32KeyboardHook.cpp" \
  "$src/src/platform/HotkeyDecision.cpp" -o "$work/hook_under_wine.exe"
WINEPREFIX=$work/prefix WINEDEBUG=-all wine "$work/hook_under_wine.exe" 2>/dev/null
