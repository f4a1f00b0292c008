#!/usr/bin/env bash
# Builds a Release build in build/ and starts Каналея with the given playlists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build"

exec "$root/build/src/app/kanaleya" "$@"
