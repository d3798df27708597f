#!/usr/bin/env bash
# Start-up: hidden with a tray icon by default, shown with "/f", toggled by the tray icon.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_start
e2e_expect 10 visible 0
e2e_wait 10 test -n "$(e2e_state trayIcon)" || e2e_fail "no tray icon"
e2e_tray_doubleclick
e2e_expect 10 visible 1
e2e_expect 5 title "Corvane [v2.0.0 build 2]"
e2e_screenshot startup
echo PASS
