#!/usr/bin/env bash
# The main window with "/f" over a data file of three alerts: it shows at no less than its
# minimum size, the grid holds the three alerts, and a screenshot is kept for people to look at.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_alert_file "$E2E_DIR/alert.data" \
  '0;05/03/2099 14:30:00;Call the dentist' \
  '1;05/03/2099 09:05:00;Team meeting in room 4' \
  '2;06/03/2099 17:45:00;Pick up the parcel from the post office before it closes, and bring the blue receipt; the counter on the left side'

e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 rows 3

frame=$(e2e_state frame)
IFS=, read -r _ _ width height <<<"$frame"
((width >= 447 && height >= 300)) || e2e_fail "window is ${width}x${height}, expected at least 447x300"

expected=$'0|14:30|Call the dentist\n1|09:05|Team meeting in room 4\n2|17:45|Pick up the parcel from the post office before it closes, and bring the blue receipt; the counter on the left side'
[[ "$(e2e_rows)" == "$expected" ]] || e2e_fail "rows are:"$'\n'"$(e2e_rows)"

e2e_screenshot grid
echo PASS
