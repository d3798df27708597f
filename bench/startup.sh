#!/usr/bin/env bash
# Start-up benchmark: the real corvane beside the minimal Qt program (bench_minimal_app), each in
# a virtual X server with the trayer tray host, started hidden and with "/f", over data files of
# 0, 10,000 and 100,000 alerts (and more: pass the counts as arguments). For each case it prints
# medians of REPEAT runs: time from start to the icon docked in the tray, to the window mapped,
# CPU time until then (in the kernel's ticks of 10 ms), CPU time a second later (to the
# microsecond, every thread), and resident memory a second later.
#
#   bench/startup.sh [build-dir] [counts...]        e.g. bench/startup.sh build 0 10000 100000
#
# BEFORE=<path to another corvane> adds that build as a third program (an older build, to compare).
# Not run by the tests. Needs Xvfb, trayer and xdpyinfo (scripts/deps installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
shift || true
counts=("$@")
((${#counts[@]})) || counts=(0 10000 100000)
REPEAT=${REPEAT:-5}

# A virtual X server with the trayer tray host, started as the end-to-end tests start them; the
# programs measured here write no state file.
source "$here/../tests/e2e/lib.sh"
export LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8
e2e_setup "$build/corvane"
unset CORVANE_STATE_FILE
dir=$E2E_DIR

median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : -1)}'; }
field() { sed -n "s/.*$1=\(-\?[0-9]*\).*/\1/p"; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, repeats: $REPEAT"
printf '%-9s %-7s %-8s %9s %10s %8s %9s %8s\n' alerts start program tray_ms window_ms cpu_ms cpu_1s_ms rss_mb
for count in "${counts[@]}"; do
  mkdir -p "$dir/c$count"
  cp "$build/corvane" "$dir/c$count/corvane"
  if [[ -n ${BEFORE:-} ]]; then
    mkdir -p "$dir/b$count"
    cp "$BEFORE" "$dir/b$count/corvane"
  fi
  python3 "$here/make_alerts.py" "$count" "$dir/c$count/alert.data"
  for mode in hidden /f; do
    what=tray; arg=-
    [[ $mode == /f ]] && what=window && arg=/f
    programs=(corvane minimal)
    [[ -n ${BEFORE:-} ]] && programs=(corvane before minimal)
    for program in "${programs[@]}"; do
      out=$dir/out
      : >"$out"
      for _ in $(seq "$REPEAT"); do
        if [[ $program != minimal ]]; then
          folder=$dir/c$count
          if [[ $program == before ]]; then
            folder=$dir/b$count
            cp "$dir/c$count/alert.data" "$folder/alert.data"
          fi
          (cd "$folder" && "$build/bench/bench_xwatch" "$what" 600 -- ./corvane $([[ $arg == /f ]] && echo /f)) >>"$out"
        else
          "$build/bench/bench_xwatch" "$what" 600 -- "$build/bench/bench_minimal_app" "$arg" \
            "$dir/c$count/alert.data" >>"$out"
        fi
      done
      tray=$(field tray_ms <"$out" | median)
      window=$(field window_ms <"$out" | median)
      cpu=$(field ' cpu_ms' <"$out" | median)
      settled=$(field threads_cpu_us <"$out" | median)
      rss=$(field rss_kb <"$out" | median)
      printf '%-9s %-7s %-8s %9s %10s %8s %9s %8.1f\n' "$count" "$mode" "$program" "$tray" \
        "$window" "$cpu" "$(echo "$settled / 1000" | bc)" "$(echo "$rss / 1024" | bc -l)"
    done
  done
done
