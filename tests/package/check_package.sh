#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds no error in it, apt can satisfy its
# dependencies, and unpacked into a throwaway root under /opt (so that the program counts as
# installed, as in /usr/bin) its menu entry, icon and metadata are valid, the executable tells
# its version, and the program starts in a virtual X server with a tray host, quits, and keeps
# its alerts in the user's data folder. Usage: check_package.sh corvane_<version>_amd64.deb
source "$(dirname "$0")/../e2e/lib.sh"
deb=$(realpath "$1")
[[ -f $deb ]] || e2e_fail "no package at $1"

echo "== lintian"
lintian --fail-on error "$deb" || e2e_fail "lintian found errors"

echo "== dependencies"
apt-get install --simulate --no-install-recommends "$deb" >"${TMPDIR:-/tmp}/corvane-apt.$$" 2>&1 ||
  { cat "${TMPDIR:-/tmp}/corvane-apt.$$"; rm -f "${TMPDIR:-/tmp}/corvane-apt.$$"; e2e_fail "apt cannot install it"; }
rm -f "${TMPDIR:-/tmp}/corvane-apt.$$"

root=$(mktemp -d /opt/corvane-package.XXXXXX)
trap 'status=$?; rm -rf "$root"; (exit $status); e2e_cleanup' EXIT
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/corvane
[[ -x $program ]] || e2e_fail "no usr/bin/corvane"

echo "== version"
# the package's version 2.0.0.2 is the program's "v2.0.0 build 2"
IFS=. read -r major minor patch build <<<"$(dpkg-deb -f "$deb" Version)"
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || e2e_fail "--version failed"
[[ $said == "Corvane v$major.$minor.$patch build $build" ]] || e2e_fail "--version says: $said"

echo "== menu entry, icon and metadata"
entry=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$entry" || e2e_fail "the menu entry is not valid"
grep -qx 'Exec=corvane' "$entry" || e2e_fail "the menu entry does not start corvane"
icon=$(sed -n 's/^Icon=//p' "$entry")
for file in scalable/apps/$icon.svg 48x48/apps/$icon.png; do
  [[ -s $root/usr/share/icons/hicolor/$file ]] || e2e_fail "no icon $file"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml ||
  e2e_fail "the AppStream metadata is not valid"

echo "== the installed program"
e2e_setup "$program"
export E2E_PROGRAM=$program
unset XDG_DATA_HOME
data=$HOME/.local/share/corvane/alert.data

# A first start with no data anywhere: the quit saves, and the data folder comes with the file.
e2e_start /f
e2e_expect 10 visible 1
e2e_wait 10 e2e_state_set trayIcon || e2e_fail "no tray icon"
win=$(e2e_window '^Corvane \[') || e2e_fail "no main window on screen"
xdotool windowfocus --sync "$win" key ctrl+q
e2e_expect 10 modal Confirm
xdotool key Return
e2e_wait_exit 10
((CORVANE_STATUS == 0)) || e2e_fail "quit ended with status $CORVANE_STATUS"
[[ -f $data ]] || e2e_fail "no $data after the quit"
[[ ! -e $root/usr/bin/alert.data ]] || e2e_fail "the installed copy wrote beside itself"

# A second start reads that file.
e2e_alert_file "$data" "0;31/12/2099 09:00:00;from the data folder"
e2e_start
e2e_expect 10 rows 1
kill -TERM "$CORVANE_PID"
e2e_wait_exit 10
grep -q 'from the data folder' "$data" || e2e_fail "the alert did not survive"
echo PASS
