# Shared helpers for the end-to-end tests: a virtual X server with a tray host, the real corvane
# copied into a temporary folder, and a reader for the state file that corvane writes when
# CORVANE_STATE_FILE is set. Source this file; call e2e_setup first. Everything started here is
# stopped by the EXIT trap.
set -euo pipefail

E2E_PIDS=()
e2e_cleanup() {
  local status=$? pid
  for pid in "${E2E_PIDS[@]:-}"; do [[ -n $pid ]] && kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # a failed test leaves its folder for a look
  if ((status == 0)) && [[ -n ${E2E_DIR:-} ]]; then rm -rf "$E2E_DIR"; fi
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
# HOME, a virtual X server on a free display (E2E_SCREEN pixels, 1280x800 unless set) and the
# trayer tray host.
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
  # A display number drawn at random from a range of its own, so that tests running at the same
  # time, or one after another, never meet on one server or on a server's leftover socket.
  local n xvfb try
  for try in $(seq 20); do
    n=$((200 + RANDOM % 700))
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    # -noreset: the server must not start afresh when a probing client such as xdpyinfo
    # leaves, or a client connecting at that moment is cut off
    Xvfb ":$n" -screen 0 "${E2E_SCREEN:-1280x800}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    if e2e_wait 10 xdpyinfo && kill -0 "$xvfb" 2>/dev/null; then
      E2E_PIDS+=("$xvfb")
      break
    fi
    kill "$xvfb" 2>/dev/null || true
  done
  xdpyinfo >/dev/null 2>&1 || e2e_fail "no X server"
  trayer --edge bottom --align right --widthtype pixel --width 200 --height 40 \
    --SetDockType true --transparent false >"$E2E_DIR/trayer.log" 2>&1 &
  E2E_TRAYER_PID=$!
  E2E_PIDS+=("$E2E_TRAYER_PID")
  e2e_wait 20 xdotool search --class trayer || e2e_fail "trayer did not start"
  export CORVANE_STATE_FILE=$E2E_DIR/state
}

# e2e_launch [args...]: starts the copied corvane (or the program E2E_PROGRAM names) without
# waiting; its pid is CORVANE_PID.
e2e_launch() {
  rm -f "$CORVANE_STATE_FILE"
  "${E2E_PROGRAM:-$E2E_DIR/corvane}" "$@" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr" &
  CORVANE_PID=$!
  E2E_PIDS+=("$CORVANE_PID")
}

# e2e_start [args...]: starts the copied corvane and waits until it has written its state.
e2e_start() {
  e2e_launch "$@"
  e2e_wait 15 test -s "$CORVANE_STATE_FILE" || e2e_fail "corvane wrote no state"
}

# e2e_running <pid>: whether the process is still there (an exited child not yet reaped counts
# as gone).
e2e_running() {
  local stat; stat=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ -n $stat && $stat != Z* ]]
}

# e2e_wait_exit <seconds>: waits until corvane has ended; its exit status is CORVANE_STATUS.
e2e_wait_exit() {
  local limit=$1
  e2e_wait "$limit" bash -c "! { ps -o stat= -p $CORVANE_PID | grep -qv '^Z'; }" ||
    e2e_fail "corvane did not end"
  CORVANE_STATUS=0
  wait "$CORVANE_PID" || CORVANE_STATUS=$?
}

# e2e_window <name regex>: the id of the first visible window whose title matches.
# Fails when there is none.
e2e_window() {
  local id; id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [[ -n $id ]] && echo "$id"
}

# e2e_alert_file <path> <line>...: writes a data file as corvane writes it under en_GB.UTF-8:
# a UTF-8 byte-order mark, then each "ID;dd/MM/yyyy HH:mm:ss;subject" line ending in CR LF.
e2e_alert_file() {
  local path=$1; shift
  { printf '\xEF\xBB\xBF'; printf '%s\r\n' "$@"; } >"$path"
}

# e2e_state <key>: the value of one line "key=value" of the state file.
e2e_state() { sed -n "s/^$1=//p" "$CORVANE_STATE_FILE" 2>/dev/null | head -n 1; }

# e2e_state_is <key> <value>: whether the state shows that value now.
e2e_state_is() { [[ $(e2e_state "$1") == "$2" ]]; }

# e2e_state_set <key>: whether the state shows a non-empty value for the key now.
e2e_state_set() { [[ -n $(e2e_state "$1") ]]; }

# e2e_expect <seconds> <key> <value>: waits until the state shows that value (read afresh on
# every try).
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
  [[ -n $geo ]] && geo=$(e2e_scaled "$geo")
  [[ -n $geo ]] || e2e_fail "tray icon has no place"
  local x y w h; IFS=, read -r x y w h <<<"$geo"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
}

# e2e_openbox: starts the openbox window manager and waits until it manages the screen.
e2e_openbox() {
  openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    e2e_fail "openbox did not start"
}

# e2e_scaled <x,y,w,h>: a rectangle the state gives in Qt's units, in screen pixels under
# QT_SCALE_FACTOR.
e2e_scaled() {
  local s=${QT_SCALE_FACTOR:-1} x y w h; IFS=, read -r x y w h <<<"$1"
  echo "$((x * s)),$((y * s)),$((w * s)),$((h * s))"
}

# e2e_click_state <key>: clicks the middle of the rectangle the state shows for the key.
e2e_click_state() {
  e2e_wait 5 e2e_state_set "$1" || e2e_fail "$1 has no place on the screen"
  local x y w h; IFS=, read -r x y w h <<<"$(e2e_scaled "$(e2e_state "$1")")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# e2e_viewable <window id>: whether the window is mapped and on the screen (not minimised).
e2e_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# e2e_active <window id>: whether the window manager made it the active window.
e2e_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
