#!/usr/bin/env bash
# The real executable where there is no display: --help, -h and --version answer on standard
# output with 0; every other start says on standard error that there is no display and ends with
# 1 (not with Qt's abort), also when a display is named that does not answer.
# Arguments: <path of datovy_modul> <build dir>.
set -euo pipefail
exe=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clean environment without DISPLAY and WAYLAND_DISPLAY, Qt's platform left to its default.
run() {  # run <extra env...> -- <arguments...>: sets code, out, err
  local extra=()
  while [ "$1" != "--" ]; do extra+=("$1"); shift; done
  shift
  code=0
  (cd "$work" && exec env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work/cfg" QT_QPA_PLATFORM= \
     "${extra[@]}" timeout 30 "$exe" "$@") >"$work/out" 2>"$work/err" || code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for arg in --help -h; do
  run -- "$arg"
  [ "$code" = 0 ] || fail "$arg: exit $code: $err"
  [[ "$out" == "Použitie: datovy_modul [REŽIM]"* ]] || fail "$arg: $out"
  [[ "$out" == *"datovy_modul_cli demo"* ]] || fail "$arg names no way to a first installation: $out"
  [ -z "$err" ] || fail "$arg wrote to standard error: $err"
done
run -- --version
[ "$code" = 0 ] || fail "--version: exit $code: $err"
[[ "$out" =~ ^datovy_modul\ [0-9]+\.[0-9]+ ]] || fail "--version: $out"

# The mode, a mode followed by --help (only the first argument counts), a first argument that is
# no number: all need the window, so all end at the missing display.
for args in "" "2" "2 --help" "abc" "--helpme"; do
  # shellcheck disable=SC2086
  run -- $args
  [ "$code" = 1 ] || fail "'$args': exit $code (134 is Qt's abort): $err"
  [ -z "$out" ] || fail "'$args' wrote to standard output: $out"
  [ "$err" = "$(head -n1 "$work/err")" ] || fail "'$args': more than the one line: $err"
  [[ "$err" == "Nie je k dispozícii displej"* ]] || fail "'$args': $err"
done

# A display that is named but does not answer: the same line, then Qt's own account of why.
run DISPLAY=:731 -- 2
[ "$code" = 1 ] || fail "DISPLAY=:731: exit $code: $err"
[[ "$(head -n1 "$work/err")" == "Nie je k dispozícii displej"* ]] || fail "DISPLAY=:731: $err"
grep -q "^  .*:731" "$work/err" || fail "DISPLAY=:731: Qt's reason is not told: $err"
echo "no display: checked"
