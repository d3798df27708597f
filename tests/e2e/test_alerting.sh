#!/usr/bin/env bash
# Alert windows in a real X session: a pop-up opens while the user types in another window and
# the keys keep arriving there; a thousand alerts due at once open without freezing the program.
# CORVANE_CHECK_INTERVAL_MS shortens the 15-second check so that the test does not wait for it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# alert_line <id> <minutes from now> <subject>: one line of alert.data (en_GB date and time).
alert_line() { printf '%s;%s;%s\n' "$1" "$(date -d "$2 minutes" '+%d/%m/%Y %H:%M:%S')" "$3"; }

# --- a pop-up leaves the keyboard focus where the user types
# A window manager, as on a desktop: it is what would hand the focus to a new window.
openbox --sm-disable >/dev/null 2>&1 &
E2E_PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
e2e_wait 10 wm_running || e2e_fail "openbox did not start"
e2e_alert_file "$E2E_DIR/alert.data" "$(alert_line 0 -60 tea)"
xev -name corvane-typing -event keyboard >"$E2E_DIR/xev.log" 2>/dev/null &
E2E_PIDS+=($!)
e2e_wait 10 xdotool search --name corvane-typing || e2e_fail "no typing window"
typing=$(xdotool search --name corvane-typing | head -n 1)
xdotool windowactivate --sync "$typing"

CORVANE_CHECK_INTERVAL_MS=1500 e2e_start
# Type all the while the first check runs and its pop-up opens.
typed=25
for _ in $(seq 1 "$typed"); do xdotool key a; sleep 0.05; done &
typist=$!
e2e_expect 10 alertWindowsOnScreen 1
wait "$typist"
[[ $(xdotool getwindowfocus) == "$typing" ]] || e2e_fail "the pop-up took the keyboard focus"
e2e_wait 5 test "$(grep -c 'KeyPress event' "$E2E_DIR/xev.log")" -ge "$typed" ||
  e2e_fail "keys went missing: $(grep -c 'KeyPress event' "$E2E_DIR/xev.log") of $typed arrived"
e2e_screenshot alerting-popup

# --- the pop-up's postpone button moves the alert five minutes on, its delete button removes it
click_window_button() {
  local geo; geo=$(e2e_state "alertWindowButton$1")
  [[ -n $geo ]] || e2e_fail "no alert window button $1 on the screen"
  local x y w h; IFS=, read -r x y w h <<<"$geo"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
first_row_time() { e2e_rows | head -n 1 | cut -d'|' -f2; }
first_row_time_is() { [[ $(first_row_time) == "$1" ]]; }
before=$(first_row_time)
click_window_button 1
after=$(date -d "$before 5 minutes" +%H:%M)
e2e_wait 5 first_row_time_is "$after" || e2e_fail "postponed to $(first_row_time), from $before"
# still an hour overdue: it comes back at the next check
e2e_expect 5 alertWindowsOnScreen 1
click_window_button 0
e2e_expect 5 rows 0
e2e_expect 5 alertWindows 0
kill "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

# --- a thousand alerts due at once
# Without a window manager the work area is the whole screen, and the pop-ups would cover the tray
# host at the bottom right: move the tray host to the top.
kill "${E2E_PIDS[1]}"
trayer --edge top --align right --widthtype pixel --width 200 --height 40 \
  --SetDockType true --transparent false >/dev/null 2>&1 &
E2E_PIDS+=($!)
mapfile -t lines < <(for i in $(seq 0 999); do alert_line "$i" -5 "alert $i"; done)
e2e_alert_file "$E2E_DIR/alert.data" "${lines[@]}"
CORVANE_CHECK_INTERVAL_MS=1000 e2e_start
e2e_expect 20 alertWindows 1000
on_screen=$(e2e_state alertWindowsOnScreen)
((on_screen > 0 && on_screen < 1000)) || e2e_fail "$on_screen windows on the screen"
e2e_expect 5 visible 0
e2e_tray_doubleclick
e2e_expect 10 visible 1
e2e_tray_doubleclick
e2e_expect 10 visible 0
# later checks open no second windows
sleep 1.5
e2e_expect 5 alertWindows 1000
kill -0 "$CORVANE_PID" 2>/dev/null || e2e_fail "corvane has ended"
echo PASS
