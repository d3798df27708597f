#!/usr/bin/env bash
# Autostart through the real program: the box shows the XDG autostart entry at start, a
# confirmed quit writes this copy's path or removes the entry, and a broken entry is reported
# without stopping the program.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

entry=$XDG_CONFIG_HOME/autostart/Corvane.desktop
mkdir -p "$(dirname "$entry")"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$XDG_CONFIG_HOME/autostart/other.desktop"
cp "$XDG_CONFIG_HOME/autostart/other.desktop" "$E2E_DIR/other.before"

# quit_confirmed: Ctrl+Q in the main window, Yes in the confirmation; the program ends.
quit_confirmed() {
  local window
  window=$(xdotool search --pid "$CORVANE_PID" --name '^Corvane \[' | head -n 1)
  [[ -n $window ]] || e2e_fail "no main window"
  xdotool windowfocus --sync "$window" key ctrl+q
  e2e_expect 10 modal Confirm
  xdotool key Return
  e2e_wait 10 bash -c "! kill -0 $CORVANE_PID" || e2e_fail "corvane did not end"
}

# An entry of another copy ticks the box; the quit writes this copy's path in its place.
printf '[Desktop Entry]\nType=Application\nName=Corvane\nExec=/elsewhere/corvane\n' >"$entry"
e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 autostart 1
quit_confirmed
grep -qx "Exec=$E2E_DIR/corvane" "$entry" || e2e_fail "entry holds: $(cat "$entry")"
desktop-file-validate "$entry" || e2e_fail "entry is not valid"

# A hidden entry leaves the box clear; the quit removes it.
printf 'Hidden=true\n' >>"$entry"
e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 autostart 0
quit_confirmed
[[ ! -e $entry ]] || e2e_fail "entry still there"
cmp -s "$XDG_CONFIG_HOME/autostart/other.desktop" "$E2E_DIR/other.before" ||
  e2e_fail "another entry changed"

# A folder where the entry belongs: one error box, and after it a program that runs on.
mkdir "$entry"
rm -f "$CORVANE_STATE_FILE"
"$E2E_DIR/corvane" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
CORVANE_PID=$!
E2E_PIDS+=("$CORVANE_PID")
box=$(xdotool search --sync --onlyvisible --pid "$CORVANE_PID" --name '^Corvane$' | head -n 1)
e2e_screenshot autostart-error
xdotool windowfocus --sync "$box" key Return
e2e_wait 15 test -s "$CORVANE_STATE_FILE" || e2e_fail "corvane wrote no state"
e2e_expect 5 autostart 0
e2e_expect 5 modal ""
kill -0 "$CORVANE_PID" || e2e_fail "corvane ended"
echo PASS
