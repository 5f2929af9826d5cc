#!/usr/bin/env bash
# Starts the real executable under Xvfb with a session bus and the accessibility bus, and reads it
# there as a screen reader does (tests/smoke/accessibility_reader.py, pyatspi): in mode 11 a
# SELECT's result from the grid's table (rows, columns, headers, cells) and the focus events of its
# cells as the arrow keys move through them, in mode 21 the question of
# "Záloha jednej databázy" from the value field's description.
# Arguments: <path of datovy_modul> <build dir>. Ends with 77 (skipped) when the buses or the
# reader cannot be had here, and says why.
set -euo pipefail
[ -n "${DM_SMOKE_TRACE:-}" ] && set -x

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

launcher=/usr/libexec/at-spi-bus-launcher
# The reader needs the system's Python, where the Debian package puts pyatspi.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
unset QT_QPA_PLATFORM
if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run dbus-run-session dbus-send xdotool "$python"; do
    command -v "$tool" >/dev/null || skip "no $tool"
  done
  [ -x "$launcher" ] || skip "no $launcher (at-spi2-core)"
  "$python" -c "import pyatspi" 2>/dev/null || skip "no pyatspi for $python (python3-pyatspi)"
  exe=$(readlink -f "$1")
  build=$(readlink -f "$2")
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$0" --inside "$exe" "$build"
fi
exe=$2
build=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
# Every process started here ends by its own id, whatever ends the script.
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

# The accessibility bus of this session; the module and the reader find it through it.
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
bus=""
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" || { sleep 0.1; continue; }
  bus=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        sed -n 's/^ *string "\(.*\)"$/\1/p' || true)
  [ -n "$bus" ] && break
  sleep 0.1
done
[ -n "$bus" ] || skip "the accessibility bus did not start: $(head -c 400 "$work/launcher.log")"

# The module INI beside a copy of the executable, on the demo installation.
mkdir -p "$work/bin"
cp "$exe" "$work/bin/datovy_modul"
bin="$work/bin/datovy_modul"
demo_tool="$build/tools/datovy_modul_demo"
[ -x "$demo_tool" ] || fail "no demo tool at $demo_tool"
"$demo_tool" --folder "$work/data" --module-ini "$bin.INI" --force >/dev/null

# From the checkout's root, as a user starts it (Qt's own texts in Slovak from ./Language/).
cd "${DM_SOURCE_DIR:?}"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# One run of the module in a mode, read by the reader's part; the module ends by its id.
read_mode() {
  local mode=$1 part=$2 pid rc=0
  "$bin" "$mode" >"$work/module$mode.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  timeout 90 "$python" "$here/accessibility_reader.py" "$part" >"$work/read$mode.log" 2>&1 || rc=$?
  cat "$work/read$mode.log"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$rc" -eq 0 ] || fail "mode $mode, $part (code $rc); the module said: $(tail -c 600 "$work/module$mode.log")"
}

read_mode 11 sql
read_mode 21 question
echo "read on the accessibility bus: the result grid and the value field's question"
