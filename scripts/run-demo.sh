#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo databases (once) and starts the module on them.
# Usage: scripts/run-demo.sh [mode]      (default mode: 2, the basic view with editing)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

demo="$PWD/demo"
if [ ! -f "$demo/BDS.sqlite" ]; then
  ./build/datovy_modul_demo --folder "$demo" --module-ini "$PWD/build/datovy_modul.INI"
fi
exec ./build/datovy_modul "${1:-2}"
