#!/usr/bin/env bash
# Installs what building and running the game needs, builds only the game, and starts it
# as an installed game starts: in its own data folder ${XDG_DATA_HOME:-~/.local/share}/tobimeku
# (which holds the ranking, record.rck), reading the artwork from the source tree's res/,
# which the build folder links where an installed game finds its data folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" play
"$root/scripts/build.sh" "$root/build-play" -DBUILD_TESTING=OFF -DTOBIMEKU_BENCH=OFF
# Never from the source tree, which holds res/: the ranking belongs to the player's folder.
cd "${HOME:-/}"
exec "$root/build-play/bin/tobimeku" "$@"
