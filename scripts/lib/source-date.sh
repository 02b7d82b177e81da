# shellcheck shell=bash disable=SC2154  # root: the caller's
# The one date a release gives every file it dates, so that one source packs the same
# archives whenever and wherever it is built. Sourced, not run:
#
#   . "$root/scripts/lib/source-date.sh"
#
# exports SOURCE_DATE_EPOCH, which the tools of the build honour too (dpkg, fontTools),
# unless the caller set it: the time of the commit the tree at $root is checked out at, or
# outside a git checkout the date of the latest entry of debian/changelog.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH
