#!/usr/bin/env bash
# A data file with a line whose date cannot be read: at start an error box, then the main window
# although no "/f" was given, listing the alerts before the bad line.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_alert_file "$E2E_DIR/alert.data" \
  "0;05/03/2024 14:30:00;First" \
  "1;06/03/2024 09:05:00;Second" \
  "2;not a date;Broken" \
  "3;07/03/2024 10:00:00;Never read"
e2e_launch
e2e_wait 15 e2e_window '^Corvane$' || e2e_fail "no error box"
box=$(e2e_window '^Corvane$')
e2e_screenshot badline-error
xdotool windowfocus --sync "$box" key Return
e2e_wait 15 test -s "$CORVANE_STATE_FILE" || e2e_fail "corvane wrote no state"
e2e_expect 10 visible 1
e2e_expect 5 rows 2
[[ $(e2e_rows | sort) == $'0|14:30|First\n1|09:05|Second' ]] || e2e_fail "rows: $(e2e_rows)"
echo PASS
