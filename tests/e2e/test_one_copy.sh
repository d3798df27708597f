#!/usr/bin/env bash
# One copy for each data file: a second start of the same copy, with no argument or with "/f",
# starts no second program but shows the running copy's window (out of its minimised state, in
# front) and ends with status 0; --toggle, --new-timer and --new-clock go to the running copy,
# and start one where none runs. A lock left by a killed copy does not block the next start, a
# start right after a quit starts afresh, and copies in two folders run side by side.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
E2E_PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
e2e_wait 10 wm_running || e2e_fail "openbox did not start"

# again <args...>: another start of the same copy, run to its end; its status is AGAIN_STATUS.
again() {
  AGAIN_STATUS=0
  timeout 60 "$E2E_DIR/corvane" "$@" >"$E2E_DIR/again.out" 2>"$E2E_DIR/again.err" ||
    AGAIN_STATUS=$?
}
# copies: how many programs run from this folder's corvane.
copies() { pgrep -xf "$E2E_DIR/corvane.*" | wc -l; }
# main_window: the running copy's main window as the window manager manages it.
main_window() {
  local managed id
  managed=$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*')
  for id in $(xdotool search --onlyvisible --pid "$CORVANE_PID" --name '^Corvane \['); do
    grep -qix "$(printf '0x%x' "$id")" <<<"$managed" && echo "$id" && return 0
  done
  return 1
}
# on_top <window>: whether the window is the topmost of the window manager's windows.
on_top() {
  local top; top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*$')
  [[ -n $top ]] && (($(printf '%d' "$top") == $1))
}

e2e_alert_file "$E2E_DIR/alert.data" "0;01/01/2030 10:00:00;Kept"
e2e_start
e2e_expect 10 visible 0
e2e_expect 10 rows 1
first=$CORVANE_PID

# --- a second start shows the first copy's window and ends
again
((AGAIN_STATUS == 0)) || e2e_fail "the second start ended with $AGAIN_STATUS: $(cat "$E2E_DIR/again.err")"
e2e_expect 10 visible 1
e2e_running "$first" || e2e_fail "the first copy ended"
(($(copies) == 1)) || e2e_fail "$(copies) copies run"
e2e_wait 10 main_window || e2e_fail "no main window on the screen"
win=$(main_window)

# minimised, then "/f": shown again, in front
xdotool windowminimize --sync "$win"
e2e_wait 10 eval '! main_window' || e2e_fail "the window did not minimise"
again /f
((AGAIN_STATUS == 0)) || e2e_fail "/f ended with $AGAIN_STATUS"
e2e_wait 10 main_window || e2e_fail "/f did not bring the minimised window back"
e2e_wait 10 on_top "$win" || e2e_fail "the window is not in front"
e2e_screenshot one-copy-shown
# --help and --version touch no running copy
again --help
((AGAIN_STATUS == 0)) || e2e_fail "--help ended with $AGAIN_STATUS"
grep -q '^Usage: corvane' "$E2E_DIR/again.out" || e2e_fail "--help printed: $(cat "$E2E_DIR/again.out")"

# --- the hotkeys' actions from the command line
again --toggle
((AGAIN_STATUS == 0)) || e2e_fail "--toggle ended with $AGAIN_STATUS"
e2e_expect 10 visible 0
again --toggle
e2e_expect 10 visible 1
again --new-timer
((AGAIN_STATUS == 0)) || e2e_fail "--new-timer ended with $AGAIN_STATUS"
e2e_expect 10 modal "New alert"
xdotool key Escape
e2e_expect 10 modal ""
again --new-clock
e2e_expect 10 modal "New alert"
xdotool key Escape
e2e_expect 10 modal ""
(($(copies) == 1)) || e2e_fail "$(copies) copies run"

# --- a killed copy leaves its lock behind; the next start takes it over
kill -KILL "$first"
wait "$first" 2>/dev/null || true
[[ -e $E2E_DIR/alert.data.lock ]] || e2e_fail "the killed copy left no lock (is it elsewhere?)"
e2e_start
e2e_expect 10 visible 0
e2e_expect 10 rows 1
second=$CORVANE_PID
again
((AGAIN_STATUS == 0)) || e2e_fail "a start after the takeover ended with $AGAIN_STATUS"
e2e_expect 10 visible 1
e2e_running "$second" || e2e_fail "the copy that took over ended"

# --- a start right after a quit starts afresh
xdotool windowfocus --sync "$(main_window)" key ctrl+q
e2e_expect 10 modal Confirm
xdotool key Return
# at once, while the copy may still be ending
e2e_launch /f
e2e_wait 20 bash -c "! ps -o stat= -p $second | grep -qv '^Z'" || e2e_fail "the quit copy did not end"
e2e_wait 15 test -s "$CORVANE_STATE_FILE" || e2e_fail "the start after the quit did not run: $(cat "$E2E_DIR/stderr")"
e2e_expect 10 visible 1
e2e_running "$CORVANE_PID" || e2e_fail "the start after the quit ended"
kill "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

# --- with no copy running, --toggle and --new-timer start one that does it
e2e_start --toggle
e2e_expect 10 visible 1
kill "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true
e2e_start --new-timer
e2e_expect 10 modal "New alert"
e2e_expect 5 visible 0
kill "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

# --- copies in two folders run side by side
mkdir "$E2E_DIR/other"
cp "$E2E_DIR/corvane" "$E2E_DIR/other/corvane"
e2e_start
one=$CORVANE_PID
CORVANE_STATE_FILE=$E2E_DIR/other/state "$E2E_DIR/other/corvane" >/dev/null 2>&1 &
two=$!
E2E_PIDS+=("$two")
e2e_wait 15 test -s "$E2E_DIR/other/state" || e2e_fail "the copy in the other folder did not run"
e2e_running "$one" || e2e_fail "the first folder's copy ended"
e2e_running "$two" || e2e_fail "the other folder's copy ended"
echo PASS
