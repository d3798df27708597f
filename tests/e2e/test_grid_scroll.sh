#!/usr/bin/env bash
# The grid stays where the user left it: with a row focused and the view scrolled away from it,
# refreshes every quarter second (the check's interval shortened) neither scroll the view back to
# the focused row nor move the focus, also when an alert window's delete button removes another
# alert meanwhile.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

lines=()
for i in $(seq 0 299); do
  if ((i == 150)); then
    lines+=("$i;05/03/2020 08:00:00;overdue alert, deleted from its window")
  else
    lines+=("$i;05/03/2099 $(printf '%02d:%02d' $((i / 60 % 24)) $((i % 60))):00;alert number $i")
  fi
done
e2e_alert_file "$E2E_DIR/alert.data" "${lines[@]}"

export CORVANE_CHECK_INTERVAL_MS=250
e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 rows 300
e2e_wait 5 e2e_state_set gridViewport || e2e_fail "the grid is not shown"
IFS=, read -r gx gy gw gh <<<"$(e2e_state gridViewport)"

# Focus the first row, then scroll down with the wheel.
xdotool mousemove $((gx + gw / 2)) $((gy + 8)) click 1
e2e_expect 5 gridFocus 0
for _ in $(seq 12); do xdotool click 5; sleep 0.05; done
e2e_wait 5 bash -c "! grep -qx 'gridTop=0' \"$CORVANE_STATE_FILE\"" || e2e_fail "the grid did not scroll"
# The pointer leaves the grid, as the user's attention does.
xdotool mousemove 5 5
sleep 0.5
top=$(e2e_state gridTop)
((top > 0)) || e2e_fail "top row is '$top'"

# The overdue alert's window comes up; its delete button removes that alert.
e2e_wait 10 e2e_state_set alertWindowButton0 || e2e_fail "no alert window"
IFS=, read -r bx by bw bh <<<"$(e2e_state alertWindowButton0)"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
e2e_expect 5 rows 299
xdotool mousemove 5 5

# Many refreshes later the grid shows the same rows and the same focus.
sleep 2
[[ $(e2e_state gridTop) == "$top" ]] || e2e_fail "the grid moved: top row $(e2e_state gridTop), was $top"
[[ $(e2e_state gridFocus) == 0 ]] || e2e_fail "the focus moved to $(e2e_state gridFocus)"
e2e_screenshot grid-scrolled
echo PASS
