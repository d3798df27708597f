#!/usr/bin/env bash
# Kills corvane while it saves 10,000 alerts, again and again: SIGTERM starts the save at the end
# of the session, SIGKILL follows 0 to 150 milliseconds later (a few milliseconds on an idle
# machine reach the save; a loaded one needs longer), somewhere before, during or after the save.
# Each run must leave alert.data either as it was or as the save makes it, whole.
#
#   tests/save/stress_kill_during_save.sh <corvane binary> [runs, default 200]
#
# The old file numbers its alerts from 100000; the program numbers them from 0 when it saves, so
# the two are told apart byte for byte. Prints the counts; fails when any run left another file.
source "$(dirname "$0")/../e2e/lib.sh"
runs=${2:-200}
# a virtual X server with a tray: corvane starts hidden, so no grid of 10,000 rows is drawn
e2e_setup "$1"
dir=$E2E_DIR

# alert_file <first ID>: 10,000 alerts as the program writes them under en_GB.UTF-8 (a time of
# exactly midnight is written as the date alone).
alert_file() {
  printf '\xEF\xBB\xBF'
  awk -v first="$1" 'BEGIN {
    for (i = 0; i < 10000; i++) {
      when = sprintf("%02d/%02d/2099", i % 28 + 1, i % 12 + 1)
      if (i % 24 || i % 60 || (i * 7) % 60)
        when = when sprintf(" %02d:%02d:%02d", i % 24, i % 60, (i * 7) % 60)
      printf "%d;%s;Alert number %d with a subject of some length\r\n", first + i, when, i
    }
  }'
}
alert_file 100000 >"$dir/old.data"
alert_file 0 >"$dir/new.data"
cmp -s "$dir/old.data" "$dir/new.data" && { echo "old and new files must differ" >&2; exit 1; }

old=0 new=0 broken=0 ended=0 killed=0 leftovers=0
for ((run = 1; run <= runs; run++)); do
  cp "$dir/old.data" "$dir/alert.data"
  rm -f "$CORVANE_STATE_FILE"
  e2e_start
  e2e_expect 10 rows 10000
  kill -TERM "$CORVANE_PID"
  sleep "0.$(printf %03d $((RANDOM % 150)))"
  kill -KILL "$CORVANE_PID" 2>/dev/null || true
  status=0
  { wait "$CORVANE_PID"; } 2>/dev/null || status=$?
  if ((status == 0)); then ended=$((ended + 1)); else killed=$((killed + 1)); fi
  if cmp -s "$dir/alert.data" "$dir/old.data"; then
    old=$((old + 1))
  elif cmp -s "$dir/alert.data" "$dir/new.data"; then
    new=$((new + 1))
  else
    broken=$((broken + 1))
    cp "$dir/alert.data" "$dir/broken-$run.data"
  fi
  # a killed save may leave its unfinished temporary file beside alert.data
  for f in "$dir"/alert.data?*; do
    [[ -e $f ]] || continue
    leftovers=$((leftovers + 1))
    rm -f "$f"
  done
done
echo "runs=$runs old=$old new=$new broken=$broken ended-before-kill=$ended killed=$killed" \
  "temporary-files-left=$leftovers"
((broken == 0))
