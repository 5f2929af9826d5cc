#!/usr/bin/env bash
# Builds the Debian package of the module: installs what is needed, builds the programs in
# build-package/ (Release, without the tests), makes the package with CPack and checks it as the
# test suite does. Prints the path of the .deb; install it with `apt install ./<that file>`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j "${DM_JOBS:-$(nproc)}"
rm -f build-package/package/*.deb
(cd build-package && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$PWD"/build-package/package/*.deb)
./tests/package/check_package.sh "$PWD/build-package" "$deb" >&2
echo "$deb"
