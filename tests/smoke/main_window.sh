#!/usr/bin/env bash
# Starts the real executable under Xvfb on the demo installation: the main window in mode 2 is
# shown, photographed and closed through its menu (the question answered No, then Yes); the
# functions panel of mode 21 is photographed; the batch runs 150 and 101 end with their codes.
# Arguments: <path of datovy_modul> <build dir>.
set -euo pipefail
[ -n "${DM_SMOKE_TRACE:-}" ] && set -x

# The module must reach the X server of xvfb-run, whatever platform the caller's shell asks for.
unset QT_QPA_PLATFORM
if [ "${1:-}" != "--inside" ]; then
  exe=$(readlink -f "$1")
  build=$(readlink -f "$2")
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$exe" "$build"
fi
exe=$2
build=$3
shots="$build/smoke"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The module INI must sit beside the executable: a copy of it in its own folder, with the demo
# installation made by the project's own tool.
mkdir -p "$work/bin"
cp "$exe" "$work/bin/datovy_modul"
bin="$work/bin/datovy_modul"
demo_tool="$build/tools/datovy_modul_demo"
[ -x "$demo_tool" ] || { echo "FAIL: no demo tool at $demo_tool" >&2; exit 1; }
"$demo_tool" --folder "$work/data" --module-ini "$bin.INI" --force >/dev/null
central="$work/data/centralny.INI"
backups="$work/data/zalohy"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits for a top-level window whose name matches the pattern; prints its id.
wait_window() {
  local pattern=$1 id=""
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Gives the window the keyboard (there is no window manager) and presses the key.
press_in() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
  xdotool key "$2"
}

# Answers the close question with the key given ("n" for Nie, "aacute" for Áno); the first
# question is photographed.
answer_close() {
  local q
  q=$(wait_window "^Ukon.*enie modulu$") || fail "no close question"
  [ -s "$shots/close_question.png" ] || { sleep 0.5; import -window root "$shots/close_question.png"; }
  press_in "$q" "$1"
}

# Opens the menu "Okno" with the mouse and chooses "Ukonč modul" by its accelerator.
close_through_menu() {
  local win=$1
  xdotool mousemove --window "$win" 20 10 click 1
  sleep 0.5
  xdotool key k
}

main_pattern="^D.*tov.* modul$"

# Waits up to 10 s for the process to end; true when it did (its code is then collected by
# `wait`). A key press lost by the X server must not hang the test.
ended_within() {
  local pid=$1
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Closes the main window through its menu and answers Áno, again when the first try was lost.
close_and_confirm() {
  local win=$1 pid=$2
  for _ in 1 2 3; do
    close_through_menu "$win"
    answer_close aacute
    ended_within "$pid" && return 0
  done
  kill "$pid" 2>/dev/null
  fail "the module did not end after the close question"
}

# Presses Return in a message box until its process ends.
confirm_box() {
  local box=$1 pid=$2
  for _ in 1 2 3; do
    press_in "$box" Return
    ended_within "$pid" && return 0
  done
  kill "$pid" 2>/dev/null
  fail "the message box did not close"
}

# From the checkout's root, as a user starts it: ./Language/ holds the Slovak texts of Qt's
# own buttons, so the close question answers to "Nie" and "Áno".
cd "${DM_SOURCE_DIR:?}"

# Mode 2: the basic view.
"$bin" 2 2>"$work/stderr2" &
pid=$!
win=$(wait_window "$main_pattern") || fail "the main window did not appear"
sleep 1
import -window root "$shots/main_window_mode2.png"
# The basic view: open database 1, its base language, the first table root and a group, and
# select a parameter, so the tree and the property list of the parameter are photographed.
xdotool mousemove --window "$win" 50 56 click 1
sleep 0.3
for key in Right Down Right Down Right Down Down Right Down; do xdotool key "$key"; sleep 0.4; done
sleep 0.5
import -window root "$shots/basic_view_tree.png"
close_through_menu "$win"
answer_close n
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "answering No closed the module"
xdotool search --onlyvisible --name "$main_pattern" >/dev/null || fail "answering No hid the window"
close_and_confirm "$win" "$pid"
wait "$pid" || fail "mode 2 ended with code $?"

# Mode 21: the functions panel.
"$bin" 21 2>"$work/stderr21" &
pid=$!
win=$(wait_window "$main_pattern") || fail "the main window did not appear in mode 21"
sleep 1
import -window root "$shots/functions_mode21.png"
close_and_confirm "$win" "$pid"
wait "$pid" || fail "mode 21 ended with code $?"

# Mode 150: opens the system database and ends without a window.
timeout 30 "$bin" 150 || fail "mode 150 ended with code $?"

# Mode 101: backs everything up, shows the result, waits for OK, tells standard error too.
"$bin" 101 2>"$work/stderr101" &
pid=$!
box=$(wait_window "^D.*tov.* modul$") || {
  state=$(kill -0 "$pid" 2>/dev/null && echo "still running" || echo "ended")
  kill "$pid" 2>/dev/null || true
  fail "mode 101 showed no result ($state; standard error: $(cat "$work/stderr101"))"
}
import -window root "$shots/batch_mode101.png"
confirm_box "$box" "$pid"
wait "$pid" || fail "mode 101 ended with code $?"
grep -q "Zálohovanie prebehlo v poriadku." "$work/stderr101" || fail "mode 101 told stderr: $(cat "$work/stderr101")"
[ "$(ls "$backups" | wc -l)" -eq 5 ] || fail "mode 101 wrote $(ls "$backups")"
grep -q "^ZALOHA=" "$central" || fail "no ZALOHA record"

# A failed batch run ends with a non-zero code and says why on standard error.
sed -i 's/^BDS=.*$/BDS=NIE/' "$central"
"$bin" 101 2>"$work/stderr101b" &
pid=$!
box=$(wait_window "^D.*tov.* modul$") || fail "a failed start showed no message"
confirm_box "$box" "$pid"
if wait "$pid"; then fail "a failed start ended with code 0"; fi
grep -q "Nepodarilo sa otvoriť BDS databázu: NIE" "$work/stderr101b" || fail "stderr: $(cat "$work/stderr101b")"

for shot in main_window_mode2 basic_view_tree close_question functions_mode21; do
  [ -s "$shots/$shot.png" ] || fail "no screenshot $shot"
done
echo "screenshots in $shots"
