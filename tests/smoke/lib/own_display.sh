# Sourced by the smoke tests: with_own_display COMMAND... runs the command under an Xvfb of its
# own and ends the server by its id. The server takes a free display number itself and says which
# (-displayfd): xvfb-run -a only looks for lock files first, so two smoke tests started at once on
# one machine could both take the same number, and one of them then reaches the other's server.
# -noreset: without it the server resets whenever its last client leaves, and a program started
# in that moment (the next step of a test) cannot connect.
with_own_display() {
  local file number xvfb rc=0
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$file" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 1 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  number=$(tr -dc 0-9 <"$file")
  rm -f "$file"
  if [ -z "$number" ]; then
    kill "$xvfb" 2>/dev/null || true
    echo "FAIL: Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$number" "$@" || rc=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return "$rc"
}
