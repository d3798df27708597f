#!/usr/bin/env bash
# A full disk: corvane and its alert.data on a small tmpfs that is filled up after an alert was
# added and saved. Ctrl+S and a confirmed quit both show "Stream write error", leave alert.data
# byte for byte (not cut or emptied) with no temporary file beside it, and corvane keeps running;
# once there is room again, the quit saves and ends. Skipped (77) where a tmpfs cannot be mounted.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

disk=$E2E_DIR/disk
mkdir "$disk"
# room for the executable and a few pages more
size_kb=$(($(stat -c %s "$E2E_DIR/corvane") / 1024 + 512))
if ! mount -t tmpfs -o "size=${size_kb}k" tmpfs "$disk" 2>"$E2E_DIR/mount.err"; then
  echo "SKIP: a small tmpfs cannot be mounted here (mounting needs root): $(cat "$E2E_DIR/mount.err")"
  exit 77
fi
E2E_MOUNTS+=("$disk")
cp "$E2E_DIR/corvane" "$disk/corvane"
E2E_PROGRAM=$disk/corvane
e2e_alert_file "$disk/alert.data" \
  "0;05/03/2024 14:30:00;Call the office; room 12" \
  "1;06/03/2024 09:05:00;Dentist" \
  "2;31/12/2024 23:59:59;Zażółć gęślą jaźń"
cp "$disk/alert.data" "$E2E_DIR/before.data"

e2e_start /f
e2e_expect 10 visible 1
e2e_expect 5 rows 3
win=$(e2e_window '^Corvane \[')
[[ -n $win ]] || e2e_fail "no main window on screen"

# an alert that only the list holds
xdotool windowfocus --sync "$win" key shift+F2
e2e_expect 5 modal "New alert"
xdotool type --delay 50 "30"
xdotool key Tab
xdotool type --delay 20 "Stretch"
xdotool key Return
e2e_expect 5 modal ""
e2e_expect 5 rows 4
# the automatic save writes it, while there is room
e2e_wait 10 grep -q ';Stretch' "$disk/alert.data" || e2e_fail "the added alert was not saved"
sleep 1
cp "$disk/alert.data" "$E2E_DIR/before.data"

# fill the disk to its last byte
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1 || true
dd if=/dev/zero of="$disk/filler" bs=1 oflag=append conv=notrunc >/dev/null 2>&1 || true
(($(df --output=avail "$disk" | tail -n 1) == 0)) || e2e_fail "the disk is not full"
listing=$(ls -A "$disk")

# expect_failed_save <what>: the error box is up with the write error; answered (and, at quit,
# the question whether to quit without saving answered with its default, No), corvane runs on and
# the disk holds what it held, the old alert.data byte for byte.
expect_failed_save() {
  e2e_expect 10 modal Corvane
  e2e_expect 5 modalText "Stream write error."
  e2e_screenshot "full-disk-$1"
  xdotool key Return
  if [[ $1 == quit ]]; then
    e2e_expect 10 modal Confirm
    xdotool key Return
  fi
  e2e_expect 10 modal ""
  e2e_running "$CORVANE_PID" || e2e_fail "corvane ended after the failed save at $1"
  cmp "$E2E_DIR/before.data" "$disk/alert.data" || e2e_fail "$1 changed alert.data"
  [[ $(ls -A "$disk") == "$listing" ]] || e2e_fail "$1 left files: $(ls -A "$disk" | tr '\n' ' ')"
}

xdotool windowfocus --sync "$win" key ctrl+s
expect_failed_save ctrl-s

xdotool windowfocus --sync "$win" key ctrl+q
e2e_expect 10 modal Confirm
xdotool key Return
expect_failed_save quit
e2e_expect 5 rows 4

# room again: the quit saves and ends
rm "$disk/filler"
xdotool windowfocus --sync "$win" key ctrl+q
e2e_expect 10 modal Confirm
xdotool key Return
e2e_wait_exit 10
((CORVANE_STATUS == 0)) || e2e_fail "quit ended with status $CORVANE_STATUS"
grep -q ';Stretch' "$disk/alert.data" || e2e_fail "the new alert was not saved"
grep -q ';Dentist' "$disk/alert.data" || e2e_fail "the old alerts were not saved"
echo PASS
