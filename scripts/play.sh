#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. The game works in its own data
# folder, which holds the artwork (res/) and the ranking it writes (record.rck).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
data="${XDG_DATA_HOME:-$HOME/.local/share}/tobimeku"
mkdir -p "$data"
cp -r "$root/res" "$data/"
cd "$data"
exec "$root/build/tobimeku"
