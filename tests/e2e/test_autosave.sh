#!/usr/bin/env bash
# Saving without being asked: an alert added is on disk within a few seconds, so a kill that
# allows no save at all (SIGKILL) loses nothing; the start-up load writes nothing. A file-size
# limit (as with ulimit -f, set here on the running program) makes the automatic save fail
# with the error box instead of killing the program; the box comes once until a save succeeds.
# A quit whose save fails keeps the program running and then asks whether to quit without
# saving, No being the default.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
data=$E2E_DIR/alert.data

# The IDs on disk are not the ones the program gives: a save would renumber them. 2,500 alerts
# make alert.data larger than the test's state file, which the program writes too, so that a
# limit at alert.data's size stops only the data file's saves; and larger than the buffer a
# save writes through.
lines=("7;05/03/2099 14:30:00;Call the office; room 12" "9;06/03/2099 09:05:00;Dentist")
for i in $(seq 3 2500); do lines+=("$((i + 10));07/03/2099 10:00:00;Alert $i"); done
e2e_alert_file "$E2E_DIR/input.data" "${lines[@]}"

# add_alert <subject>: adds an alert due in 30 minutes through Shift+F2 and the dialog.
# Right after a start the hotkeys may not be observed yet: the chord is pressed again until the
# dialog is there.
add_alert() {
  local try
  for try in 1 2 3 4 5; do
    xdotool key shift+F2
    e2e_wait 3 e2e_state_is modal "New alert" && break
  done
  e2e_expect 10 modal "New alert"
  xdotool type --delay 50 "30"
  xdotool key Tab
  xdotool type --delay 20 "$1"
  xdotool key Return
  e2e_expect 10 modal ""
}
# on_disk <subject>: whether alert.data holds a line with that subject.
on_disk() { grep -qa ";$1"$'\r'"\$" "$data"; }

# --- an added alert reaches the disk by itself; SIGKILL then loses nothing
cp "$E2E_DIR/input.data" "$data"
e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 rows 2500
sleep 3 # twice the time an automatic save takes to start
cmp "$E2E_DIR/input.data" "$data" || e2e_fail "the start-up load wrote the data file"
add_alert "Stretch"
e2e_wait 30 on_disk "Stretch" || e2e_fail "the added alert did not reach the disk"
kill -KILL "$CORVANE_PID"
e2e_wait_exit 10
[[ $(wc -l <"$data") == 2501 ]] || e2e_fail "alert.data: $(cat -A "$data" | head)"
on_disk "Call the office; room 12" && on_disk "Alert 2500" || e2e_fail "alerts lost"
# the program reads it back
e2e_start /f
e2e_expect 10 rows 2501

# --- a file-size limit: the error box once, the program runs on, the file stays whole
before=$E2E_DIR/before.data
cp "$data" "$before"
prlimit --pid "$CORVANE_PID" --fsize="$(stat -c %s "$data"):"
add_alert "Beyond the limit"
e2e_expect 30 modal Corvane
e2e_screenshot autosave-failed
xdotool key Return
e2e_expect 10 modal ""
add_alert "Still beyond"
sleep 3
e2e_state_is modal "" || e2e_fail "a second failed automatic save showed the box again"
e2e_running "$CORVANE_PID" || e2e_fail "corvane ended at the file-size limit"
cmp "$before" "$data" || e2e_fail "a failed save changed alert.data"

prlimit --pid "$CORVANE_PID" --fsize=unlimited:
add_alert "Room again"
e2e_wait 30 on_disk "Room again" || e2e_fail "the save after the limit was lifted did not land"
on_disk "Beyond the limit" && on_disk "Still beyond" || e2e_fail "alerts lost"
cp "$data" "$before"
prlimit --pid "$CORVANE_PID" --fsize="$(stat -c %s "$data"):"
add_alert "Limit once more"
e2e_expect 30 modal Corvane
xdotool key Return
e2e_expect 10 modal ""

# --- quit while the save fails: the error, then the question; Return takes No
win=$(e2e_window '^Corvane \[')
[[ -n $win ]] || e2e_fail "no main window on screen"
# Ctrl+Q, Return to confirm the quit, Return to the save's error box: the question is left open.
quit_until_question() {
  xdotool windowfocus --sync "$win" key ctrl+q
  e2e_expect 10 modal Confirm
  xdotool key Return
  e2e_expect 10 modal Corvane
  xdotool key Return
  e2e_expect 10 modal Confirm
}
quit_until_question
e2e_screenshot quit-without-saving
xdotool key Return
e2e_expect 10 modal ""
e2e_running "$CORVANE_PID" || e2e_fail "corvane ended although No was the answer"

# --- and Yes to the question ends the program without saving
quit_until_question
xdotool key alt+y
e2e_wait_exit 10
((CORVANE_STATUS == 0)) || e2e_fail "quit without saving ended with status $CORVANE_STATUS"
cmp "$before" "$data" || e2e_fail "quit without saving changed alert.data"
echo PASS
