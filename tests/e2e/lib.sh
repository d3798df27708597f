# Shared helpers for the end-to-end tests: a virtual X server with a tray host, the real corvane
# copied into a temporary folder, and a reader for the state file that corvane writes when
# CORVANE_STATE_FILE is set. Source this file; call e2e_setup first. Everything started here is
# stopped by the EXIT trap.
set -euo pipefail

E2E_PIDS=()
e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]:-}"; do [[ -n $pid ]] && kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap e2e_cleanup EXIT

e2e_fail() { echo "FAIL: $*" >&2; [[ -n ${E2E_DIR:-} && -f $E2E_DIR/stderr ]] && cat "$E2E_DIR/stderr" >&2; exit 1; }

# e2e_wait <seconds> <command...>: polls until the command succeeds.
e2e_wait() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# e2e_setup <corvane binary>: a temporary folder E2E_DIR holding a copy of corvane, a private
# HOME, a virtual X server on a free display and the trayer tray host.
e2e_setup() {
  CORVANE_BIN=$1
  E2E_DIR=$(mktemp -d /tmp/corvane-e2e.XXXXXX)
  cp "$CORVANE_BIN" "$E2E_DIR/corvane"
  export HOME=$E2E_DIR/home XDG_CONFIG_HOME=$E2E_DIR/home/.config XDG_RUNTIME_DIR=$E2E_DIR/run
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # sound goes to a file, not to a card
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s/sound.wav"; format "wav" }\n' \
    "$E2E_DIR" >"$HOME/.asoundrc"
  export LC_ALL=${LC_ALL:-en_GB.UTF-8} LANG=${LANG:-en_GB.UTF-8}
  unset QT_QPA_PLATFORM
  local n
  for n in $(seq 100 199); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    # -noreset: by default the server resets when its last client (the xdpyinfo below) leaves,
    # and a client that connects during the reset, such as trayer, cannot open the display.
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=":$n"
    if e2e_wait 10 xdpyinfo; then break; fi
  done
  xdpyinfo >/dev/null 2>&1 || e2e_fail "no X server"
  trayer --edge bottom --align right --widthtype pixel --width 200 --height 40 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait 10 xdotool search --class trayer || e2e_fail "trayer did not start"
  export CORVANE_STATE_FILE=$E2E_DIR/state
}

# e2e_start [args...]: starts the copied corvane; its pid is CORVANE_PID.
e2e_start() {
  rm -f "$CORVANE_STATE_FILE"
  "$E2E_DIR/corvane" "$@" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
  CORVANE_PID=$!
  E2E_PIDS+=("$CORVANE_PID")
  e2e_wait 15 test -s "$CORVANE_STATE_FILE" || e2e_fail "corvane wrote no state"
}

# e2e_state <key>: the value of one line "key=value" of the state file.
e2e_state() { sed -n "s/^$1=//p" "$CORVANE_STATE_FILE" 2>/dev/null | head -n 1; }

# e2e_state_is <key> <value>: whether the state shows that value now.
e2e_state_is() { [[ "$(e2e_state "$1")" == "$2" ]]; }

# e2e_expect <seconds> <key> <value>: waits until the state shows that value (the state is read
# anew on every try).
e2e_expect() {
  local limit=$1 key=$2 want=$3
  e2e_wait "$limit" e2e_state_is "$key" "$want" ||
    e2e_fail "$key is '$(e2e_state "$key")', expected '$want'"
}

# e2e_rows: the grid's rows as the user sees them, one "ID|HH:mm|subject" per line.
e2e_rows() { sed -n 's/^row=//p' "$CORVANE_STATE_FILE"; }

# e2e_screenshot <name>: saves the screen as build/e2e-<name>.png for people to look at.
e2e_screenshot() {
  local out=${E2E_SHOTS:-$PWD}/e2e-$1.png
  import -window root "$out" && echo "screenshot: $out"
}

# e2e_tray_doubleclick: double-clicks corvane's icon in the tray.
e2e_tray_doubleclick() {
  local geo; geo=$(e2e_state trayIcon)
  [[ -n $geo ]] || e2e_fail "tray icon has no place"
  local x y w h; IFS=, read -r x y w h <<<"$geo"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
}
