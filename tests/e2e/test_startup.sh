#!/usr/bin/env bash
# Start-up: "/f" shows the window at start, stay-on-top and at least 447 x 300; without it the
# program starts hidden with its tray icon, and a double-click on the icon shows and hides it;
# where there is no tray, the window shows at start.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 title "Corvane [v2.0.0 build 2]"
win=$(e2e_window '^Corvane \[')
[[ -n $win ]] || e2e_fail "no main window on screen"
eval "$(xdotool getwindowgeometry --shell "$win")"
((WIDTH >= 447 && HEIGHT >= 300)) || e2e_fail "window is ${WIDTH}x${HEIGHT}"
# centred in the work area: without a window manager, the whole 1280 x 800 screen
((X + WIDTH / 2 - 640 <= 2 && 640 - X - WIDTH / 2 <= 2)) || e2e_fail "not centred across: x=$X"
((Y + HEIGHT / 2 - 400 <= 2 && 400 - Y - HEIGHT / 2 <= 2)) || e2e_fail "not centred down: y=$Y"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not kept on top"
caption=$(xprop -id "$win" _NET_WM_NAME)
[[ $caption == '_NET_WM_NAME(UTF8_STRING) = "Corvane [v2.0.0 build 2]"' ]] ||
  e2e_fail "caption on screen: $caption"
e2e_screenshot startup-f
kill -KILL "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

e2e_start
e2e_expect 10 visible 0
e2e_wait 10 e2e_state_set trayIcon || e2e_fail "no tray icon"
[[ -z $(e2e_window '^Corvane \[') ]] || e2e_fail "main window on screen"
e2e_tray_doubleclick
e2e_expect 10 visible 1
e2e_expect 5 title "Corvane [v2.0.0 build 2]"
e2e_screenshot startup
e2e_tray_doubleclick
e2e_expect 10 visible 0
e2e_running "$CORVANE_PID" || e2e_fail "corvane ended"
kill -KILL "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

# without a system tray the window is the only way in: it shows although no "/f" was given
kill "$E2E_TRAYER_PID"
wait "$E2E_TRAYER_PID" 2>/dev/null || true
e2e_wait 10 bash -c '! xdotool search --class trayer' || e2e_fail "trayer still there"
e2e_start
e2e_expect 10 visible 1
echo PASS
