#!/usr/bin/env bash
# Ending the program: Ctrl+Q answered No changes nothing; answered Yes (Return takes the default
# button) it saves the list and ends; SIGTERM, SIGHUP and SIGINT save and end too. The data file
# is removed while corvane runs, so what is found afterwards was written from the list in memory,
# and it must be byte for byte the file that was read at start.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_alert_file "$E2E_DIR/input.data" \
  "0;05/03/2024 14:30:00;Call the office; room 12" \
  "1;06/03/2024 09:05:00;Dentist" \
  "2;31/12/2024 23:59:59;Zażółć gęślą jaźń"
data=$E2E_DIR/alert.data

cp "$E2E_DIR/input.data" "$data"
e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 rows 3
rm "$data"
win=$(e2e_window '^Corvane \[')
[[ -n $win ]] || e2e_fail "no main window on screen"

xdotool windowfocus --sync "$win" key ctrl+q
e2e_expect 10 modal Confirm
e2e_screenshot quit-confirm
xdotool key Escape
e2e_expect 10 modal ""
e2e_running "$CORVANE_PID" || e2e_fail "corvane ended after No"
[[ ! -e $data ]] || e2e_fail "quit answered No wrote the data file"

xdotool windowfocus --sync "$win" key ctrl+q
e2e_expect 10 modal Confirm
xdotool key Return
e2e_wait_exit 10
((CORVANE_STATUS == 0)) || e2e_fail "quit ended with status $CORVANE_STATUS"
cmp "$E2E_DIR/input.data" "$data" || e2e_fail "the file saved at quit differs from the one read"

for signal in TERM HUP INT; do
  cp "$E2E_DIR/input.data" "$data"
  e2e_start
  e2e_expect 10 visible 0
  e2e_expect 5 rows 3
  rm "$data"
  kill -"$signal" "$CORVANE_PID"
  e2e_wait_exit 10
  ((CORVANE_STATUS == 0)) || e2e_fail "SIG$signal ended with status $CORVANE_STATUS"
  cmp "$E2E_DIR/input.data" "$data" || e2e_fail "the file saved on SIG$signal differs"
done
echo PASS
