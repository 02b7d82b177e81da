#!/usr/bin/env bash
# Runs a test program as an unprivileged user, for tests about file permissions (root may
# read and write any file, so they mean nothing as root). As root it drops to the user
# "nobody" (uid and gid 65534, no groups); as any other user it runs the program directly.
# TOBIMEKU_UNPRIVILEGED_RUN tells the tests that they must not find themselves root.
#   run_unprivileged.sh program [arguments...]
set -euo pipefail
export TOBIMEKU_UNPRIVILEGED_RUN=1
# The user's files go to a folder of the system's that every user may write.
cd "${TMPDIR:-/tmp}"
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
