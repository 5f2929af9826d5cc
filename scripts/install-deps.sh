#!/usr/bin/env bash
# Installs every system package the build, the module and the tests need on Debian 12,
# and registers FreeTDS's ODBC driver with unixODBC when the package did not.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev tdsodbc freetds-bin
  libgtest-dev libbenchmark-dev python3
  xvfb xauth imagemagick xdotool x11-utils
  at-spi2-core dbus python3-pyatspi
  fonts-dejavu-core
  qt6-qpa-plugins dpkg-dev file desktop-file-utils appstream librsvg2-bin inotify-tools man-db lintian
  util-linux bsdutils mount
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# tdsodbc normally registers itself as "FreeTDS"; do it here when it did not.
if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  $SUDO odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini
fi
