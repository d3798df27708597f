#!/usr/bin/env bash
# Under a window manager that adds a frame and a caption bar (openbox), the whole window, frame
# included, cannot be made smaller than 447 x 300.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window" ||
  e2e_fail "openbox did not start"

e2e_start /f
e2e_expect 10 visible 1
# the window manager may map the window a little after corvane shows it
e2e_wait 10 e2e_window '^Corvane \[' >/dev/null || e2e_fail "no main window on screen"
win=$(e2e_window '^Corvane \[')
e2e_wait 10 bash -c "xprop -id $win _NET_FRAME_EXTENTS | grep -q =" || e2e_fail "no frame"

# frame_size: the whole window's width and height, frame included
frame_size() {
  local left right top bottom
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //')"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  FRAME_W=$((WIDTH + left + right)) FRAME_H=$((HEIGHT + top + bottom))
}
# resize_to <width> <height>: asks for that client size and waits until the size changes
resize_to() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local before="${WIDTH}x${HEIGHT}"
  xdotool windowsize "$win" "$1" "$2"
  e2e_wait 5 bash -c "! xdotool getwindowgeometry $win | grep -q 'Geometry: $before'" ||
    e2e_fail "the window kept its size $before"
}
resize_to 600 400
# ask for a far smaller window; the window manager holds it to the size hints, as it does
# while the user drags the frame
resize_to 100 100
frame_size
((FRAME_W == 447 && FRAME_H == 300)) || e2e_fail "made ${FRAME_W}x${FRAME_H}, not 447x300"
e2e_screenshot frame
echo PASS
