#!/usr/bin/env bash
# Adding an alert: the toolbar button opens the dialog, the keyboard fills it in, the grid shows
# the alert, the main window leaves the stay-on-top band only while the dialog is open, and
# Ctrl+S writes the alert to alert.data.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# e2e_click_button <dxBarButtonN>: clicks the middle of a toolbar button.
e2e_click_button() {
  local geo; geo=$(e2e_state "$1")
  [[ -n $geo ]] || e2e_fail "$1 has no place"
  local x y w h; IFS=, read -r x y w h <<<"$geo"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# e2e_has_row_now <ID> <subject>: whether the grid shows the alert due now (this minute or the
# one before, should the minute have turned meanwhile).
e2e_has_row_now() {
  e2e_rows | grep -qxE "$1\|($(date +%H:%M)|$(date -d '1 minute ago' +%H:%M))\|$2"
}
e2e_row_now() {
  e2e_wait 5 e2e_has_row_now "$1" "$2" ||
    e2e_fail "no row '$1|<now>|$2' in: $(e2e_rows | tr '\n' ' ')"
}

e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 stayOnTop 1
e2e_wait 10 test -n "$(e2e_state dxBarButton3)" || e2e_fail "no add-timer button"

# the add-timer button; the dialog opens with the focus in the minutes field
e2e_click_button dxBarButton3
e2e_expect 5 modal "New alert"
e2e_expect 5 stayOnTop 0
e2e_screenshot add-alert-dialog
xdotool type --delay 50 "0"
xdotool key Tab
xdotool type --delay 20 "Tea break"
confirmed=$(date +%s)
xdotool key Return
e2e_expect 5 modal ""
confirmed_after=$(date +%s)
e2e_expect 5 stayOnTop 1
e2e_expect 5 rows 1
e2e_row_now 1 "Tea break"

# the add-clock button, then Esc: nothing is added
e2e_click_button dxBarButton4
e2e_expect 5 modal "New alert"
xdotool key Escape
e2e_expect 5 modal ""
e2e_expect 5 stayOnTop 1
e2e_expect 5 rows 1

# Ctrl+S in the main window writes the one alert; nothing on screen changes
win=$(e2e_window '^Corvane \[') || e2e_fail "no main window on screen"
rows_before=$(e2e_rows)
xdotool windowfocus --sync "$win" key ctrl+s
e2e_wait 5 test -s "$E2E_DIR/alert.data" || e2e_fail "Ctrl+S wrote no alert.data"
sleep 0.5 # two more state reports
[[ $(e2e_rows) == "$rows_before" ]] || e2e_fail "Ctrl+S changed the grid"
# the bytes: a UTF-8 byte-order mark, then "1;dd/MM/yyyy HH:mm:ss;Tea break" and CR LF, the time
# being the moment of confirmation
od -c "$E2E_DIR/alert.data" | head -5
stamp=$(LC_ALL=C grep -aoE '^.{3}1;[0-9/]{10} [0-9:]{8};' "$E2E_DIR/alert.data" | LC_ALL=C cut -c6-24)
[[ -n $stamp ]] || e2e_fail "alert.data: $(od -c "$E2E_DIR/alert.data")"
printf '\xEF\xBB\xBF1;%s;Tea break\r\n' "$stamp" | cmp - "$E2E_DIR/alert.data" ||
  e2e_fail "alert.data: $(od -c "$E2E_DIR/alert.data")"
IFS='/ ' read -r day month year time <<<"$stamp"
alarm=$(date -d "$year-$month-$day $time" +%s)
((confirmed - 1 <= alarm && alarm <= confirmed_after)) ||
  e2e_fail "alarm $stamp is not the moment of confirmation"
echo PASS
