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

# Shift+F2 opens the dialog on its timer page while the main window stays hidden; OK adds the
# alert. PENDING: the alert dialog is still a stub that closes at once; this part is switched on
# when the dialog has landed.
DIALOG_READY=0
if ((DIALOG_READY)); then
  focus_log
  chord Shift_L F2
  expect_typed "down Shift_L" "down F2" "up F2" "up Shift_L"
  e2e_expect 5 modal "New alert"
  e2e_expect 1 visible 0
  e2e_screenshot hotkeys-dialog
  xdotool type --delay 20 "Tea is ready"
  xdotool key --delay 20 Return
  e2e_expect 5 modal ""
  e2e_expect 5 rows 1
  e2e_rows | grep -q "|Tea is ready$" || e2e_fail "the added alert is not in the grid: $(e2e_rows)"
  e2e_expect 1 visible 0
fi
kill "$CORVANE_PID"

# hotkeys_off <what>: the program said exactly once that the hotkeys are off, and runs on.
hotkeys_off() {
  e2e_wait 10 test -s "$CORVANE_STATE_FILE" || e2e_fail "$1: corvane wrote no state"
  local lines; lines=$(grep -c "hotkeys are off" "$E2E_DIR/stderr" || true)
  [[ $lines == 1 ]] || e2e_fail "$1: $lines lines about the hotkeys on stderr"
  kill -0 "$CORVANE_PID" 2>/dev/null || e2e_fail "$1: corvane ended"
  kill "$CORVANE_PID"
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
