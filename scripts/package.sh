#!/usr/bin/env bash
# Builds the Debian package of Каналея from scratch in build-package/ and prints its path:
#   sudo apt-get install ./build-package/package/kanaleya_*.deb
# The maintainer named in the package is DEBFULLNAME <DEBEMAIL>, else git's user.name <user.email>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"

"$root/scripts/install-deps.sh"
for tool in dpkg-shlibdeps:dpkg-dev file:file; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        sudo_cmd=()
        [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${tool#*:}"
    fi
done

name=${DEBFULLNAME:-$(git -C "$root" config user.name || true)}
address=${DEBEMAIL:-$(git -C "$root" config user.email || true)}
if [ -z "$name" ] || [ -z "$address" ]; then
    echo "package.sh: set DEBFULLNAME and DEBEMAIL to the maintainer's name and address" >&2
    exit 2
fi

# The same sources give the same package: dates inside it are the last commit's.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# Debian's hardening flags; CMake reads CPPFLAGS nowhere, so they go in with the compiler's flags.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DKANALEYA_BUILD_TESTS=OFF -DKANALEYA_BUILD_BENCH=OFF \
    "-DKANALEYA_PACKAGE_MAINTAINER=$name <$address>" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/package/kanaleya_*.deb
