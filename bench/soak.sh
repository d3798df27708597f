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

dir=$(mktemp -d /tmp/corvane-soak.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$dir"; }
trap cleanup EXIT
export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_RUNTIME_DIR=$dir/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }\n' \
  >"$HOME/.asoundrc"
export LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8
unset QT_QPA_PLATFORM CORVANE_STATE_FILE
for try in $(seq 20); do
  n=$((200 + RANDOM % 700))
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break 2; sleep 0.1; done
done
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype pixel --width 200 --height 40 \
  --SetDockType true --transparent false >/dev/null 2>&1 &
pids+=($!)
sleep 1

cp "$build/corvane" "$dir/corvane"
python3 "$here/make_alerts.py" 1000 "$dir/alert.data" "${DUE:-50}"
(cd "$dir" && CORVANE_CHECK_INTERVAL_MS=200 exec ./corvane /f >/dev/null 2>&1) &
pid=$!
pids+=("$pid")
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
