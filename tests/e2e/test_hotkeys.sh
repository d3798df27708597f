#!/usr/bin/env bash
# Global hotkeys typed while another window has the focus: left Shift + F1 shows and hides the
# main window, Shift+F2 opens the alert dialog, the right Shift does nothing, and the focused
# window receives every key of each chord. Then: without an X display to observe, or with the
# RECORD extension missing, the program says once that the hotkeys are off and runs on.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
KEYS=${E2E_KEYS:?E2E_KEYS names the e2e_keys helper}

e2e_start
e2e_expect 10 visible 0
grep -q "hotkeys are off" "$E2E_DIR/stderr" && e2e_fail "hotkeys are off under Xvfb"

TYPED=$E2E_DIR/typed
"$KEYS" window "$TYPED" &
E2E_PIDS+=($!)
e2e_wait 10 xdotool search --name '^corvane-e2e-keylog$' || e2e_fail "no key log window"
LOGWIN=$(xdotool search --name '^corvane-e2e-keylog$' | head -n 1)

# focus_log: gives the key log window the focus and empties its log.
focus_log() {
  xdotool windowfocus --sync "$LOGWIN"
  : >"$TYPED"
}

# expect_typed <line...>: the key log holds exactly these lines, in any order (xdotool releases
# a chord's keys in an order of its own).
typed_is() { test "$(sort "$TYPED")" = "$1"; }
expect_typed() {
  local want; want=$(printf '%s\n' "$@" | sort)
  e2e_wait 5 typed_is "$want" ||
    e2e_fail "the focused window received '$(tr '\n' ' ' <"$TYPED")', expected '$*'"
}

# chord <keysym...>: a chord in one batch (see e2e_keys), so that all its keys reach the focused
# window before a window that the chord shows can take the focus.
chord() { "$KEYS" chord "$@"; }

# The focused window receives what is typed (the log works).
focus_log
xdotool type --delay 20 "ok"
expect_typed "down o" "up o" "down k" "up k"

# Left Shift + F1 shows the hidden window, the same chord again hides it.
focus_log
chord Shift_L F1
e2e_expect 5 visible 1
expect_typed "down Shift_L" "down F1" "up F1" "up Shift_L"
focus_log
xdotool key shift+F1
e2e_expect 5 visible 0
expect_typed "down Shift_L" "down F1" "up F1" "up Shift_L"

# Ctrl or Alt held as well make no difference.
focus_log
chord Control_L Shift_L F1
e2e_expect 5 visible 1
expect_typed "down Control_L" "down Shift_L" "down F1" "up F1" "up Shift_L" "up Control_L"
focus_log
xdotool key alt+shift+F1
e2e_expect 5 visible 0
expect_typed "down Alt_L" "down Shift_L" "down F1" "up F1" "up Shift_L" "up Alt_L"

# The right Shift and F1..F3 alone do nothing. Checked twice: the state stays put for a while,
# and a left-Shift chord afterwards toggles once (had an earlier event counted, it would toggle
# twice).
focus_log
chord Shift_R F1
expect_typed "down Shift_R" "down F1" "up F1" "up Shift_R"
chord Shift_R F2
chord F1
chord F3
sleep 1
[[ $(e2e_state visible) == 0 ]] || e2e_fail "right Shift + F1 or F1 alone toggled the window"
[[ -z $(e2e_state modal) ]] || e2e_fail "right Shift + F2 or F3 alone opened '$(e2e_state modal)'"
chord Shift_L F1
e2e_expect 5 visible 1
sleep 0.5
e2e_expect 1 visible 1
focus_log
xdotool key shift+F1
e2e_expect 5 visible 0

# Shift+F2 opens the dialog on its timer page while the main window stays hidden. A further
# request while it is open brings it to the front instead of opening another. OK adds the alert,
# due the typed minutes from now (the timer page's way).
# (the window's name on X11 carries the program's name after the title)
dialog_has_focus() { [[ $(xdotool getwindowfocus getwindowname) == "New alert"* ]]; }
# whether the dialog is stacked above the key log window (xwininfo lists the top one first)
dialog_above_log() {
  xwininfo -root -children | grep -m 1 -E '"(corvane-e2e-keylog|New alert)' | grep -q '"New alert'
}
focus_log
chord Shift_L F2
expect_typed "down Shift_L" "down F2" "up F2" "up Shift_L"
e2e_expect 5 modal "New alert"
e2e_expect 1 visible 0
e2e_wait 5 dialog_has_focus || e2e_fail "the dialog did not get the focus"
e2e_screenshot hotkeys-dialog
focus_log
xdotool windowraise "$LOGWIN"
e2e_wait 5 eval '! dialog_above_log' || e2e_fail "the key log window did not come up"
chord Shift_L F3
expect_typed "down Shift_L" "down F3" "up F3" "up Shift_L"
e2e_wait 5 dialog_above_log || e2e_fail "the open dialog did not come to the front"
dialogs=$(xdotool search --onlyvisible --name '^New alert' | wc -l)
[[ $dialogs == 1 ]] || e2e_fail "$dialogs alert dialogs are open"
e2e_expect 1 modal "New alert"
# Without a window manager the X server ignores the dialog's own request for the focus here: it
# carries the time of the program's last X event, older than the key log's focus change. So
# the focus is handed back as a window manager would.
DIALOG=$(xdotool search --onlyvisible --name '^New alert' | head -n 1)
xdotool windowfocus --sync "$DIALOG"
due=$(date -d '10 minutes' +%H:%M)
xdotool type --delay 20 "10"
xdotool key Tab
xdotool type --delay 20 "Tea is ready"
xdotool key Return
e2e_expect 5 modal ""
e2e_expect 5 rows 1
# (the minute may turn between typing and reading the clock here)
e2e_rows | grep -qxE "1\|($due|$(date -d '10 minutes' +%H:%M))\|Tea is ready" ||
  e2e_fail "no row '1|$due|Tea is ready' in: $(e2e_rows | tr '\n' ' ')"
e2e_expect 1 visible 0
kill "$CORVANE_PID"
wait "$CORVANE_PID" 2>/dev/null || true

# hotkeys_off <what>: the program said exactly once that the hotkeys are off, and runs on.
hotkeys_off() {
  e2e_wait 10 test -s "$CORVANE_STATE_FILE" || e2e_fail "$1: corvane wrote no state"
  local lines; lines=$(grep -c "hotkeys are off" "$E2E_DIR/stderr" || true)
  [[ $lines == 1 ]] || e2e_fail "$1: $lines lines about the hotkeys on stderr"
  kill -0 "$CORVANE_PID" 2>/dev/null || e2e_fail "$1: corvane ended"
  kill "$CORVANE_PID"
  wait "$CORVANE_PID" 2>/dev/null || true
}

# No X display at all (as in a Wayland session without X11).
DISPLAY= QT_QPA_PLATFORM=offscreen e2e_start
hotkeys_off "no display"

# An X server without the RECORD extension.
# The server picks a free display itself and writes its number to descriptor 3 when ready.
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp -extension RECORD \
  3>"$E2E_DIR/display" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_wait 10 test -s "$E2E_DIR/display" || e2e_fail "no X server without RECORD"
NORECORD=":$(tr -d '[:space:]' <"$E2E_DIR/display")"
DISPLAY=$NORECORD e2e_start
hotkeys_off "no RECORD"
echo PASS
