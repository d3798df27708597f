#!/usr/bin/env bash
# The command line without a window: --help and --version need no display; --add writes straight
# into alert.data when no copy runs and starts none, and goes to the running copy when one does
# (the grid shows the alert, the file has it, the window stays hidden); a wrong --add says what is
# wrong, ends with status 2 and changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
data=$E2E_DIR/alert.data

# run <args...>: the copy run to its end without a display, and without the session's runtime
# folder (as from cron); status in STATUS, output in OUT/ERR.
run() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    timeout 60 "$E2E_DIR/corvane" "$@" \
    >"$E2E_DIR/out" 2>"$E2E_DIR/err" || STATUS=$?
  OUT=$(cat "$E2E_DIR/out") ERR=$(cat "$E2E_DIR/err")
}
copies() { pgrep -xf "$E2E_DIR/corvane.*" | wc -l; }
# line_due <minutes> <subject>: whether alert.data has the alert due in that many minutes from
# now (or a minute earlier, should the minute have turned meanwhile).
line_due() {
  local now before
  now=$(date -d "$1 minutes" '+%d/%m/%Y %H:%M') before=$(date -d "$1 minutes - 1 minute" '+%d/%m/%Y %H:%M')
  tr -d '\r' <"$data" | grep -qE "^[0-9]+;($now|$before):[0-9]{2};$2\$"
}

# --- the texts, without a display
run --help
((STATUS == 0)) || e2e_fail "--help ended with $STATUS: $ERR"
[[ $OUT == "Usage: corvane"* && $OUT == *"--add MINUTES SUBJECT..."* && $OUT == *"$data"* ]] ||
  e2e_fail "--help printed: $OUT"
[[ -z $ERR ]] || e2e_fail "--help wrote to stderr: $ERR"
run --version
((STATUS == 0)) || e2e_fail "--version ended with $STATUS: $ERR"
[[ $OUT == "Corvane v2.0.0 build 2" ]] || e2e_fail "--version printed: $OUT"

# --- wrong --add: status 2, a message, nothing changed, nothing started
e2e_alert_file "$data" "0;01/01/2030 10:00:00;Kept"
cp "$data" "$E2E_DIR/before"
for wrong in "--add" "--add 10" "--add 1000 Tea" "--add -5 Tea" "--add ten Tea" "--add 5 ''"; do
  eval "run $wrong"
  ((STATUS == 2)) || e2e_fail "'$wrong' ended with $STATUS"
  [[ $ERR == "corvane: --add"* ]] || e2e_fail "'$wrong' said: $ERR"
  cmp -s "$data" "$E2E_DIR/before" || e2e_fail "'$wrong' changed alert.data"
done
(($(copies) == 0)) || e2e_fail "a wrong --add left a program running"

# --- --add with no copy running: straight into the file, no program started, no display needed
run --add 10 Tea is ready
((STATUS == 0)) || e2e_fail "--add ended with $STATUS: $ERR"
(($(copies) == 0)) || e2e_fail "--add left a program running"
line_due 10 "Tea is ready" || e2e_fail "alert.data holds: $(cat "$data")"
grep -q ';01/01/2030 10:00:00;Kept' "$data" || e2e_fail "the alert already there was lost"
[[ $(head -c 3 "$data" | od -An -tx1 | tr -d ' ') == efbbbf ]] || e2e_fail "no UTF-8 mark"
[[ ! -e $data.lock ]] || e2e_fail "--add left its lock behind"

# a file that does not read is not written over
printf '0;not a date;Kept\r\n' >"$data"
cp "$data" "$E2E_DIR/before"
run --add 5 Lost
((STATUS == 1)) || e2e_fail "--add into a bad file ended with $STATUS"
[[ $ERR == *"'not a date' is not a valid date and time"* ]] || e2e_fail "--add said: $ERR"
cmp -s "$data" "$E2E_DIR/before" || e2e_fail "--add wrote over a file it could not read"

# --- --add with a copy running: the copy adds it, shows it in its grid and saves it
e2e_alert_file "$data" "0;01/01/2030 10:00:00;Kept"
e2e_start
e2e_expect 10 visible 0
e2e_expect 10 rows 1
run --add 0 Stretch your legs
((STATUS == 0)) || e2e_fail "--add to the running copy ended with $STATUS: $ERR"
e2e_expect 10 rows 2
e2e_rows | grep -q '|Stretch your legs$' || e2e_fail "the grid shows: $(e2e_rows | tr '\n' ' ')"
e2e_wait 10 line_due 0 "Stretch your legs" || e2e_fail "alert.data holds: $(cat "$data")"
e2e_expect 5 visible 0
(($(copies) == 1)) || e2e_fail "$(copies) copies run"
run --add 5
((STATUS == 2)) || e2e_fail "a wrong --add to the running copy ended with $STATUS"
e2e_expect 5 rows 2
echo PASS
