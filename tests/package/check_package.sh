#!/usr/bin/env bash
# Checks the Debian package: lintian, its file list, its dependencies (each one a package here),
# the validators of the desktop entry, the AppStream metadata and the manual pages (whatis finds
# them), and the programs of an unpacked copy (dpkg-deb -x into a temporary root) started
# offscreen: the first installation written by its own command line, then each program finding
# its INI and language files where an installed copy finds them.
# Arguments: <build dir> [<package>]; without a package one is made from the build with CPack.
# DM_PACKAGE_HARDENED=1 (scripts/package.sh): the package was built with Debian's hardening
# flags, so lintian's hardening tags count too; the test suite's build has the project's flags.
set -euo pipefail
[ -n "${DM_PACKAGE_TRACE:-}" ] && set -x
build=$(readlink -f "$1")
work=$(mktemp -d)
watcher=""
trap '[ -n "$watcher" ] && kill "$watcher" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -n "${2:-}" ]; then
  deb=$(readlink -f "$2")
else
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
  deb=$(ls "$work"/out/*.deb)
fi
[ -f "$deb" ] || fail "no package"
echo "package: $deb"

# --- The file list: everything below /usr, and every file the installation needs.
dpkg-deb -c "$deb" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$' | sort >"$work/files"
app=sk.korvata.DatovyModul
for f in /usr/bin/datovy_modul /usr/bin/datovy_modul_cli \
         /usr/share/datovy_modul/Language/Slovensky.lng /usr/share/datovy_modul/Language/English.lng \
         /usr/share/datovy_modul/sql/schema_bds.sql /usr/share/datovy_modul/sql/schema_bkd.sql \
         /usr/share/datovy_modul/sql/schema_prevody.sql /usr/share/datovy_modul/sql/demo_data.sql \
         /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app.svg \
         /usr/share/icons/hicolor/48x48/apps/$app.png /usr/share/icons/hicolor/256x256/apps/$app.png \
         /usr/share/man/man1/datovy_modul.1.gz /usr/share/man/man1/datovy_modul_cli.1.gz \
         /usr/share/man/sk/man1/datovy_modul.1.gz /usr/share/man/sk/man1/datovy_modul_cli.1.gz \
         /usr/share/doc/datovy-modul/copyright /usr/share/doc/datovy-modul/changelog.gz \
         /usr/share/doc/datovy-modul/examples/datovy_modul.INI \
         /usr/share/doc/datovy-modul/examples/centralny.INI; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done
outside=$(grep -v -e '^/usr$' -e '^/usr/' "$work/files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# --- lintian: no tag at all but the pedantic one about the upper-case letters of the AppStream
# id (newer lintian), which stays: the id is the desktop entry's name.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
suppress=()
[ -n "${DM_PACKAGE_HARDENED:-}" ] || suppress=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions)
lintian -EvIL +pedantic "${suppress[@]}" "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian did not run"; }
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.log" | grep -v '^P: [^ ]* cid-contains-uppercase-letter' || true)
[ -z "$tags" ] || fail "lintian: $tags"

# --- Dependencies: the SQL drivers Qt loads at run time, then what the libraries need
# (dpkg-shlibdeps); FreeTDS's ODBC driver (SQL Server only) and the accessibility bus are
# recommended, unixODBC's tools suggested. Each one is a package here that satisfies it.
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in "libqt6sql6-sqlite, libqt6sql6-odbc, "*) ;; *) fail "Depends: $depends" ;; esac
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libodbc2 libsqlite3-0 libc6; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$p\( \|$\)" || fail "Depends lacks $p: $depends"
done
others=$(echo "${depends#libqt6sql6-sqlite, libqt6sql6-odbc, }" | tr ',' '\n' | sed 's/^ *//' | grep -v '^lib' || true)
[ -z "$others" ] || fail "Depends holds more than the drivers and the shared libraries: $others"
[ "$(dpkg-deb -f "$deb" Recommends)" = "tdsodbc, at-spi2-core" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Suggests)" = "unixodbc" ] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
echo "$depends" | tr ',' '\n' | sed -e 's/^ *//' -e 's/ *$//' | while read -r dep; do
  name=${dep%% *}
  version=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "dependency $name is not a package here"
  if [[ "$dep" =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
    op=${BASH_REMATCH[1]}
    case $op in ">=") op=ge ;; "<=") op=le ;; ">>") op=gt ;; "<<") op=lt ;; "=") op=eq ;; esac
    dpkg --compare-versions "$version" "$op" "${BASH_REMATCH[2]}" || fail "$name $version does not satisfy $dep"
  fi
done
for name in tdsodbc at-spi2-core unixodbc; do
  apt-cache show --no-all-versions "$name" >/dev/null 2>&1 || fail "$name is no package of this system's sources"
done
[ "$(dpkg-deb -f "$deb" Package)" = "datovy-modul" ] || fail "package name"

# --- The validators, on the unpacked tree.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Office;Database;' "$root/usr/share/applications/$app.desktop" || fail "categories"
grep -qx 'Name\[sk\]=Dátový modul' "$root/usr/share/applications/$app.desktop" || fail "Slovak name"
# The SQL browser and the functions panel straight from the menu.
desktop="$root/usr/share/applications/$app.desktop"
grep -qx 'Actions=sql;functions;' "$desktop" || fail "desktop actions"
for action in "sql 11" "functions 21"; do
  set -- $action
  sed -n "/^\[Desktop Action $1\]/,/^\[/p" "$desktop" | grep -qx "Exec=datovy_modul $2" ||
    fail "desktop action $1 does not start mode $2"
done
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
# Every page under the heading NAME, as lexgrog and whatis read it; the Slovak ones unhyphenated
# (groff would break their words by English rules).
pages=$(find "$root/usr/share/man" -name '*.1.gz' | sort)
[ "$(echo "$pages" | wc -l)" -eq 4 ] || fail "manual pages: $pages"
for page in $pages; do
  name=$(basename "$page" .1.gz)
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  lexgrog "$page" | grep -q ": \"$name - " || fail "lexgrog $page: $(lexgrog "$page" 2>&1)"
  zcat "$page" | grep -qx '\.SH NAME' || fail "$page has no heading NAME"
  case $page in
    */sk/man1/*)
      [ "$(zcat "$page" | grep -v '^\.\\"' | sed -n 2p)" = ".hy 0" ] || fail "$page: no .hy 0 after .TH"
      hyphenated=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -E '[[:alpha:]](‐|-)$' || true)
      [ -z "$hyphenated" ] || fail "$page breaks words: $hyphenated" ;;
  esac
done
mandb -q "$root/usr/share/man" 2>"$work/mandb.log" || fail "mandb: $(cat "$work/mandb.log")"
whatis -M "$root/usr/share/man" datovy_modul | grep -q '^datovy_modul (1) *- data module' ||
  fail "whatis datovy_modul: $(whatis -M "$root/usr/share/man" datovy_modul 2>&1)"
whatis -M "$root/usr/share/man/sk" datovy_modul_cli | grep -q '^datovy_modul_cli (1) *- panel funkcií' ||
  fail "whatis of the Slovak pages: $(whatis -M "$root/usr/share/man/sk" datovy_modul_cli 2>&1)"

# The changelog of this version (a native package's changelog.gz), a dated copyright.
zcat "$root/usr/share/doc/datovy-modul/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's version is not the package's"
grep -qE '^Copyright: [0-9]{4}' "$root/usr/share/doc/datovy-modul/copyright" || fail "no dated copyright line"
for size in 48 256; do
  file "$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png" | grep -q "$size x $size" || fail "icon $size"
done

# --- The programs of the unpacked copy, started as from a desktop menu: the working directory is
# the home folder, nothing of the build around.
home="$work/home"
mkdir -p "$home"
gui="$root/usr/bin/datovy_modul"
cli="$root/usr/bin/datovy_modul_cli"

# The usage needs no display (the start without one: tests/smoke/no_display.sh).
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$gui" --help >"$work/help.log" 2>&1 ||
  fail "datovy_modul --help without a display: $(cat "$work/help.log")"
grep -q "^Použitie: datovy_modul" "$work/help.log" || fail "datovy_modul --help: $(cat "$work/help.log")"

# The first installation, written by the package's own command line into the user's folders:
# both INI files readable by their owner only, and an existing module INI never replaced.
(cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" "$cli" demo "$home/datovy_modul") >"$work/demo.log" 2>&1 ||
  fail "datovy_modul_cli demo: $(cat "$work/demo.log")"
for f in "$home/.config/datovy_modul/datovy_modul.INI" "$home/datovy_modul/centralny.INI"; do
  [ "$(stat -c %a "$f")" = 600 ] || fail "$f has mode $(stat -c %a "$f")"
done
if (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" "$cli" demo "$work/other") >"$work/demo2.log" 2>&1; then
  fail "datovy_modul_cli demo replaced an existing module INI"
fi
grep -qF "$home/.config/datovy_modul/datovy_modul.INI" "$work/demo2.log" || fail "the refusal names no INI: $(cat "$work/demo2.log")"

run() {  # run <log> <program> <arguments...>: offscreen, from the home folder, at most 60 s
  local log=$1
  shift
  (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "${EXTRA_ENV[@]}" \
     timeout 60 "$@") >"$log" 2>&1
}
EXTRA_ENV=()

# Records which files below the folders are opened while a command runs.
watch_start() {
  : >"$work/events"
  inotifywait -m -r -e open --format '%w%f' "$@" >"$work/events" 2>"$work/watch.log" &
  watcher=$!
  for _ in $(seq 1 100); do
    grep -q "Watches established" "$work/watch.log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "inotifywait did not start: $(cat "$work/watch.log")"
}
watch_stop() {
  sleep 0.2
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
}
opened() { grep -qxF "$1" "$work/events"; }

# Mode 150 opens the system database and ends: the module INI of the user's configuration folder,
# the Slovak language file of the package's data folder.
watch_start "$root/usr" "$home/.config"
run "$work/gui150.log" "$gui" 150 || fail "mode 150 from the unpacked copy: $(cat "$work/gui150.log")"
watch_stop
opened "$home/.config/datovy_modul/datovy_modul.INI" || fail "the INI in ~/.config was not read: $(cat "$work/events")"
opened "$root/usr/share/datovy_modul/Language/Slovensky.lng" ||
  fail "the language file of the package was not read: $(cat "$work/events")"

# The command-line program: its version, and the databases listed through the same INI.
run "$work/cliv.log" "$cli" --version || fail "datovy_modul_cli --version: $(cat "$work/cliv.log")"
grep -qx "datovy_modul_cli $(dpkg-deb -f "$deb" Version)" "$work/cliv.log" || fail "version: $(cat "$work/cliv.log")"
watch_start "$home/.config"
run "$work/clilist.log" "$cli" list || fail "datovy_modul_cli list: $(cat "$work/clilist.log")"
watch_stop
grep -q "BKD_DEMO" "$work/clilist.log" || fail "datovy_modul_cli list: $(cat "$work/clilist.log")"
opened "$home/.config/datovy_modul/datovy_modul.INI" || fail "the command line did not read ~/.config: $(cat "$work/events")"

# XDG_CONFIG_HOME comes before ~/.config, an INI beside the program before both.
mkdir -p "$work/xdg/datovy_modul"
cp "$home/.config/datovy_modul/datovy_modul.INI" "$work/xdg/datovy_modul/"
EXTRA_ENV=(XDG_CONFIG_HOME="$work/xdg")
watch_start "$home/.config" "$work/xdg"
run "$work/gui150x.log" "$gui" 150 || fail "mode 150 with XDG_CONFIG_HOME: $(cat "$work/gui150x.log")"
watch_stop
opened "$work/xdg/datovy_modul/datovy_modul.INI" || fail "XDG_CONFIG_HOME was not used: $(cat "$work/events")"
opened "$home/.config/datovy_modul/datovy_modul.INI" && fail "~/.config was read although XDG_CONFIG_HOME has the INI"
cp "$home/.config/datovy_modul/datovy_modul.INI" "$root/usr/bin/datovy_modul.INI"
watch_start "$root/usr/bin" "$work/xdg"
run "$work/gui150b.log" "$gui" 150 || fail "mode 150 with the INI beside the program: $(cat "$work/gui150b.log")"
watch_stop
opened "$root/usr/bin/datovy_modul.INI" || fail "the INI beside the program was not read: $(cat "$work/events")"
opened "$work/xdg/datovy_modul/datovy_modul.INI" && fail "XDG_CONFIG_HOME was read although an INI lies beside the program"
rm "$root/usr/bin/datovy_modul.INI" "$work/xdg/datovy_modul/datovy_modul.INI"
EXTRA_ENV=(XDG_CONFIG_HOME="$work/xdg")

# No INI anywhere: the start-up message, and the places searched on standard error. The message
# box waits for its OK offscreen, so the program is ended once it has said so.
mv "$home/.config/datovy_modul/datovy_modul.INI" "$work/moved.INI"
# exec: $! is the program itself, not a shell around it, so that it is the one ended.
( cd "$home" && exec env HOME="$home" QT_QPA_PLATFORM=offscreen "${EXTRA_ENV[@]}" "$gui" 2 >"$work/noini.log" 2>&1 ) &
pid=$!
for _ in $(seq 1 200); do
  grep -q "/etc/datovy_modul/datovy_modul.INI" "$work/noini.log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -A1 -x "Nebolo možné nájsť inicializačný súbor modulu. Program sa nespustí." "$work/noini.log" | grep -q "^$" &&
  grep -q "^Hľadal sa na týchto miestach:" "$work/noini.log" ||
  fail "no start-up message with the places searched without an INI: $(cat "$work/noini.log")"
for place in "$root/usr/bin/datovy_modul.INI" "$work/xdg/datovy_modul/datovy_modul.INI" \
             /etc/datovy_modul/datovy_modul.INI; do
  grep -qF "$place" "$work/noini.log" || fail "the places searched lack $place: $(cat "$work/noini.log")"
done
if run "$work/clinoini.log" "$cli" list; then fail "datovy_modul_cli without an INI ended with 0"; fi
for place in "$root/usr/bin/datovy_modul.INI" "$work/xdg/datovy_modul/datovy_modul.INI" \
             /etc/datovy_modul/datovy_modul.INI; do
  grep -qF "$place" "$work/clinoini.log" || fail "the command line's places searched lack $place: $(cat "$work/clinoini.log")"
done
mv "$work/moved.INI" "$home/.config/datovy_modul/datovy_modul.INI"
EXTRA_ENV=()

# Nothing of the unpacked copy is left running.
left=$(pgrep -f "^$root/usr/bin/" || true)
[ -z "$left" ] || fail "processes of the package left running: $left"

echo "package checked: $(wc -l <"$work/files") entries"
