#!/usr/bin/env bash
# Runs a test program as an unprivileged user, for tests about file permissions (root may
# read and write any file, so they mean nothing as root). As root it drops to the user
# "nobody" (uid and gid 65534, no groups); as any other user it runs the program directly.
# TOBIMEKU_UNPRIVILEGED_RUN tells the tests that they must not find themselves root.
#   run_unprivileged.sh program [arguments...]
set -euo pipefail
export TOBIMEKU_UNPRIVILEGED_RUN=1
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# The user's files go to a folder of the system's that every user may write.
cd "${TMPDIR:-/tmp}"
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
# The build and the source tree may lie where that user cannot go (a home folder): the
# program and the artwork it copies run from a copy in a folder of its own.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
chmod 755 "$stage"
cp "$1" "$stage/program"
cp -r "$source_dir/res" "$stage/res"
chmod -R a+rX "$stage"
shift
TOBIMEKU_TEST_ARTWORK="$stage/res" setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$stage/program" "$@"
