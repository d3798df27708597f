#!/usr/bin/env bash
# Cross-compiles the Windows keyboard hook with mingw-w64 and runs hook_under_wine.cpp under Wine.
# Needs g++-mingw-w64-x86-64-posix and wine (about 1.5 GB; not in scripts/deps). Not part of the
# CTest run: the first start of a Wine prefix alone takes half a minute.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../../../src
out=$(mktemp -d /tmp/corvane-wine-hook.XXXXXX)
trap 'rm -rf "$out"' EXIT
x86_64-w64-mingw32-g++-posix -std=c++20 -static -Wall -Wextra -Wpedantic -Wshadow \
  -Wold-style-cast -Wconversion -Werror -I"$src" \
  "$here/hook_under_wine.cpp" "$src/platform/win/Win32KeyboardHook.cpp" \
  "$src/platform/HotkeyDecision.cpp" -o "$out/hook_under_wine.exe"
WINEPREFIX=${WINEPREFIX:-$out/prefix} WINEDEBUG=-all wine "$out/hook_under_wine.exe" 2>/dev/null
