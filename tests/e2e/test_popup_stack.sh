#!/usr/bin/env bash
# The pop-up stack under a window manager (openbox), at 100 % and 200 %: after a click on one
# window's button the other windows hold still while the pointer stays over the stack, so that
# the next click lands on the window aimed at, and close up once the pointer has left. A long
# subject makes its window taller. Screenshots of the stack are left in the build folder.
# CORVANE_CHECK_INTERVAL_MS shortens the 15-second check so that the test does not wait for it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_openbox

# alert_line <id> <minutes from now> <subject>: one line of alert.data (en_GB date and time).
alert_line() { printf '%s;%s;%s\n' "$1" "$(date -d "$2 minutes" '+%d/%m/%Y %H:%M:%S')" "$3"; }
# place_of <subject>: where the window showing that subject is, as the state gives it.
place_of() { sed -n "s/^alertWindow=\(.*\)|$1\$/\1/p" "$CORVANE_STATE_FILE" | head -n 1; }
place_is() { [[ $(place_of "$1") == "$2" ]]; }

long="A long subject: $(printf 'bring the signed forms to the office on the second floor %.0s' 1 2 3)"
for scale in 1 2; do
  export QT_SCALE_FACTOR=$scale
  # at 200 % the screen holds three windows: the long one then waits at the top of the list
  e2e_alert_file "$E2E_DIR/alert.data" "$(alert_line 0 -3 first)" "$(alert_line 1 -2 second)" \
    "$(alert_line 2 -1 third)" "$(alert_line 3 -1 "$long")"
  CORVANE_CHECK_INTERVAL_MS=1000 e2e_start
  e2e_expect 10 alertWindowsOnScreen $((scale == 1 ? 4 : 3))
  sleep 0.5
  e2e_screenshot "popup-stack-x$scale"
  first=$(place_of first) second=$(place_of second) third=$(place_of third)
  if ((scale == 1)); then
    IFS=, read -r _ _ _ tall <<<"$(place_of "$long")"
    ((tall > 100)) || e2e_fail "the long subject's window is $tall high"
  fi

  # the delete button of the bottom window; the pointer stays where it clicked
  e2e_click_state alertWindowButton0
  e2e_expect 5 alertWindows 3
  sleep 1 # several state reports, and more than the stack's own check of the pointer
  place_is second "$second" || e2e_fail "x$scale: the stack moved under the pointer: $(place_of second)"
  place_is third "$third" || e2e_fail "x$scale: the stack moved under the pointer: $(place_of third)"
  # the next click lands on the window that now lies under the pointer's aim: the second one's
  # delete button
  e2e_click_state alertWindowButton0
  e2e_expect 5 alertWindows 2
  e2e_wait 5 bash -c "! grep -q '|second\$' '$CORVANE_STATE_FILE'" || e2e_fail "second not deleted"
  place_is third "$third" || e2e_fail "x$scale: the stack moved under the pointer: $(place_of third)"

  # the pointer leaves: the stack closes up
  xdotool mousemove 10 10
  e2e_wait 5 place_is third "$first" || e2e_fail "x$scale: the stack did not close up: $(place_of third)"
  e2e_expect 5 rows 2
  kill "$CORVANE_PID"
  wait "$CORVANE_PID" 2>/dev/null || true
done
echo PASS
