#!/usr/bin/env bash
# Memory soak: corvane with its window shown over 1,000 alerts of which 50 are due, the tick every
# 200 ms instead of 15 s, in a virtual X server with the openbox window manager and the trayer
# tray host, for 10 minutes. Prints the resident memory every minute; the goal is growth under
# 5 % from the first minute to the last.
#
#   bench/soak.sh [build-dir] [minutes]       (DUE=<n> for another number of due alerts)
#
# Not run by the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
minutes=${2:-10}

# A virtual X server with the trayer tray host, started as the end-to-end tests start them; the
# programs measured here write no state file.
source "$here/../tests/e2e/lib.sh"
export LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8
e2e_setup "$build/corvane"
unset CORVANE_STATE_FILE
dir=$E2E_DIR
# sound goes nowhere: fifty alerts fall due again every few seconds for ten minutes
printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }\n' \
  >"$HOME/.asoundrc"
e2e_openbox

python3 "$here/make_alerts.py" 1000 "$dir/alert.data" "${DUE:-50}"
(cd "$dir" && CORVANE_CHECK_INTERVAL_MS=200 exec ./corvane /f >/dev/null 2>&1) &
pid=$!
E2E_PIDS+=("$pid")
sleep 2
kill -0 "$pid" 2>/dev/null || { echo "corvane did not start" >&2; exit 1; }
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status"; }
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
first=
for m in $(seq "$minutes"); do
  sleep 60
  now=$(rss)
  [[ -n $first ]] || first=$now
  printf 'minute %2d: RSS %6.1f MB (%+.1f %% since minute 1)\n' "$m" "$(echo "$now/1024" | bc -l)" \
    "$(echo "($now-$first)*100/$first" | bc -l)"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
kill "$pid"
