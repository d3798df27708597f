#!/usr/bin/env bash
# The windows under a window manager (openbox), at 100 % and 200 %: the main window first shows
# centred in the work area, frame included; a minimised main window and a minimised alert dialog
# come back, normal and in front, on every way of showing them (tray double-click, Shift+F1, a
# second start, Shift+F2 and Shift+F3 for the open dialog); a minimised main window counts as
# hidden for the Shift+F1 toggle. Screenshots of the main window, both dialog pages and the quit question at
# both scales are left in the build folder.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_openbox

# frame_centred <window id>: whether the window with its frame sits in the middle of the work
# area, to a pixel at either scale (Qt places in its own units).
frame_centred() {
  local left right top bottom wx wy ww wh
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')"
  IFS=', ' read -r wx wy ww wh _ <<<"$(xprop -root _NET_WORKAREA | sed 's/.*= //')"
  local X Y WIDTH HEIGHT info; info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  local dx=$(((X - left) * 2 + left + right + WIDTH - (wx * 2 + ww)))
  local dy=$(((Y - top) * 2 + top + bottom + HEIGHT - (wy * 2 + wh)))
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}

# show_by <way>: one way of showing the program's window.
show_by() {
  case $1 in
  tray) e2e_tray_doubleclick ;;
  shift+F1 | shift+F2 | shift+F3) xdotool key "$1" ;;
  again) timeout 60 "$E2E_DIR/corvane" || e2e_fail "the second start failed" ;;
  esac
}

# back_in_front <window id> <what>: the window is on the screen, not minimised, and active.
back_in_front() {
  e2e_wait 5 e2e_viewable "$1" || e2e_fail "$2 did not come back on the screen"
  e2e_wait 5 e2e_active "$1" || e2e_fail "$2 came back but not in front"
}

for scale in 1 2; do
  export QT_SCALE_FACTOR=$scale
  # Qt's own texts (the question's buttons) follow the locale: German at 200 %
  ((scale == 1)) || export LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
  e2e_start /f
  e2e_expect 10 visible 1
  win=$(e2e_window '^Corvane \[') || e2e_fail "no main window on screen"
  e2e_wait 10 bash -c "xprop -id $win _NET_FRAME_EXTENTS | grep -q =" || e2e_fail "no frame"
  e2e_wait 5 frame_centred "$win" || { cat "$E2E_DIR/stderr" >&2; false; } ||
    e2e_fail "x$scale: not centred: $(xwininfo -id "$win" | grep -E 'Absolute|Width|Height' | tr '\n' ' ')"
  e2e_screenshot "windows-main-x$scale"

  # --- a minimised main window comes back on each way of showing
  for way in tray shift+F1 again; do
    xdotool windowminimize --sync "$win"
    e2e_expect 5 minimized 1
    show_by "$way"
    e2e_expect 5 minimized 0
    e2e_expect 5 visible 1
    back_in_front "$win" "x$scale: the main window after $way"
  done
  # shown and in front, the toggle hides it, and shows it again
  xdotool key shift+F1
  e2e_expect 5 visible 0
  xdotool key shift+F1
  e2e_expect 5 visible 1
  back_in_front "$win" "x$scale: the main window after shift+F1"

  # --- a minimised dialog comes back on each way of showing
  xdotool key shift+F2
  e2e_expect 5 modal "New alert"
  dialog=$(e2e_window '^New alert$') || e2e_fail "no dialog on screen"
  back_in_front "$dialog" "x$scale: the dialog"
  e2e_screenshot "windows-dialog-timer-x$scale"
  for way in shift+F2 shift+F3 tray shift+F1 again; do
    xdotool windowminimize --sync "$dialog"
    e2e_expect 5 dialog minimized
    show_by "$way"
    e2e_expect 5 dialog normal
    back_in_front "$dialog" "x$scale: the dialog after $way"
  done
  xdotool key Escape
  e2e_expect 5 modal ""
  xdotool key shift+F3
  e2e_expect 5 modal "New alert"
  dialog=$(e2e_window '^New alert$') || e2e_fail "no dialog on screen"
  e2e_wait 5 e2e_active "$dialog" || e2e_fail "the clock dialog is not in front"
  e2e_screenshot "windows-dialog-clock-x$scale"
  xdotool key Escape
  e2e_expect 5 modal ""

  # --- the quit question, in the locale's language at 200 %; No keeps the program running
  xdotool windowactivate --sync "$win" key ctrl+q
  e2e_expect 5 modal "Confirm"
  e2e_screenshot "windows-confirm-x$scale"
  xdotool key Escape
  e2e_expect 5 modal ""
  e2e_running "$CORVANE_PID" || e2e_fail "No ended the program"

  kill "$CORVANE_PID"
  wait "$CORVANE_PID" 2>/dev/null || true
done
echo PASS
