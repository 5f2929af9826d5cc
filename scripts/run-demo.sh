#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo installation (once; delete build/demo to start
# afresh) and starts the module on it. The module INI goes next to the executable.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${DM_JOBS:-$(nproc)}"
demo="$PWD/build/demo"
if [ ! -f "$demo/BDS.sqlite" ]; then
  ./build/tools/datovy_modul_demo --folder "$demo" --module-ini "$PWD/build/datovy_modul.INI" --force
fi
exec ./build/datovy_modul "$@"
