#!/usr/bin/env bash
# Adding alerts: the toolbar button and the keyboard open the dialog, the keyboard fills it in,
# the grid shows the alert, and the main window leaves the stay-on-top band only while the dialog
# is open. A timer alert of 0 minutes pops up at the next check and is deleted from its window;
# Ctrl+S then writes the alert that is left to alert.data.
# CORVANE_CHECK_INTERVAL_MS shortens the 15-second check so that the test does not wait for it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# click_at <x,y,w,h>: clicks the middle of that rectangle.
click_at() {
  local x y w h; IFS=, read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# click_state <key>: clicks the middle of the rectangle the state shows for the key.
click_state() {
  e2e_wait 5 e2e_state_set "$1" || e2e_fail "$1 has no place on the screen"
  click_at "$(e2e_state "$1")"
}

# has_row <ID> <minutes from now> <subject>: whether the grid shows that alert (its time this
# minute or the one before, should the minute have turned meanwhile).
has_row() {
  local now="$2 minutes" before="$2 minutes - 1 minute"
  e2e_rows | grep -qxE "$1\|($(date -d "$now" +%H:%M)|$(date -d "$before" +%H:%M))\|$3"
}
expect_row() {
  e2e_wait 5 has_row "$@" || e2e_fail "no row '$1|<now + $2 min>|$3' in: $(e2e_rows | tr '\n' ' ')"
}

CORVANE_CHECK_INTERVAL_MS=1000 e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 stayOnTop 1

# --- the toolbar's add-timer button; the dialog opens with the focus in the minutes field.
# The check runs every second, so the alert could pop up at once: it gets 0 minutes last.
click_state dxBarButton3
e2e_expect 5 modal "New alert"
e2e_expect 5 stayOnTop 0
e2e_screenshot add-alert-dialog
xdotool type --delay 50 "30"
xdotool key Tab
xdotool type --delay 20 "Stretch"
confirmed=$(date +%s)
xdotool key Return
e2e_expect 5 modal ""
confirmed_after=$(date +%s)
e2e_expect 5 stayOnTop 1
expect_row 1 30 "Stretch"

# --- the keyboard: Shift+F2 opens the dialog
xdotool key shift+F2
e2e_expect 5 modal "New alert"
e2e_expect 5 stayOnTop 0
xdotool type --delay 50 "0"
xdotool key Tab
xdotool type --delay 20 "Tea break"
xdotool key Return
e2e_expect 5 modal ""
e2e_expect 5 stayOnTop 1
e2e_expect 5 rows 2
expect_row 2 0 "Tea break"

# --- the add-clock button, then Esc: nothing is added
click_state dxBarButton4
e2e_expect 5 modal "New alert"
xdotool key Escape
e2e_expect 5 modal ""
e2e_expect 5 stayOnTop 1
e2e_expect 5 rows 2

# --- the alert due now pops up at the next check; its window's delete button removes it
e2e_expect 5 alertWindows 1
e2e_screenshot add-alert-popup
click_state alertWindowButton0
e2e_expect 5 alertWindows 0
e2e_expect 5 rows 1
expect_row 1 30 "Stretch"

# --- Ctrl+S in the main window writes the alert that is left; nothing on screen changes
win=$(e2e_window '^Corvane \[') || e2e_fail "no main window on screen"
rows_before=$(e2e_rows)
xdotool windowfocus --sync "$win" key ctrl+s
e2e_wait 5 test -s "$E2E_DIR/alert.data" || e2e_fail "Ctrl+S wrote no alert.data"
sleep 0.5 # two more state reports
[[ $(e2e_rows) == "$rows_before" ]] || e2e_fail "Ctrl+S changed the grid"
# the bytes: a UTF-8 byte-order mark, then "1;dd/MM/yyyy HH:mm:ss;Stretch" and CR LF, the time
# being the moment of confirmation plus 30 minutes
od -c "$E2E_DIR/alert.data" | head -5
stamp=$(LC_ALL=C grep -aoE '^.{3}1;[0-9/]{10} [0-9:]{8};' "$E2E_DIR/alert.data" | LC_ALL=C cut -c6-24)
[[ -n $stamp ]] || e2e_fail "alert.data: $(od -c "$E2E_DIR/alert.data")"
printf '\xEF\xBB\xBF1;%s;Stretch\r\n' "$stamp" | cmp - "$E2E_DIR/alert.data" ||
  e2e_fail "alert.data: $(od -c "$E2E_DIR/alert.data")"
IFS='/ ' read -r day month year time <<<"$stamp"
alarm=$(($(date -d "$year-$month-$day $time" +%s) - 30 * 60))
((confirmed - 1 <= alarm && alarm <= confirmed_after)) ||
  e2e_fail "alarm $stamp is not 30 minutes after the moment of confirmation"
echo PASS
