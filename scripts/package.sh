#!/usr/bin/env bash
# Builds the Debian package of the module: installs what is needed, builds the programs in
# build-package/ (Release, without the tests) with Debian's hardening flags, makes the package
# with CPack and checks it as the test suite does, lintian included. Prints the path of the .deb;
# install it with `apt install ./<that file>`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Debian's build flags with every hardening feature: fortified functions, stack protection,
# relocations read-only and bound at start (bindnow).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package -j "${DM_JOBS:-$(nproc)}" >&2
rm -f build-package/package/*.deb
(cd build-package && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$PWD"/build-package/package/*.deb)
DM_PACKAGE_HARDENED=1 ./tests/package/check_package.sh "$PWD/build-package" "$deb" >&2
echo "$deb"
