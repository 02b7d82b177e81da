# shellcheck shell=bash disable=SC2154  # prefix, install_mode, cmake_options: the caller's
# Shared by the scripts that build the libraries of a cross build from Debian's own source
# packages, at the versions the Linux build links (scripts/build-windows-deps.sh,
# scripts/build-web-deps.sh). Sourced, not run:
#
#   . "$root/scripts/lib/debian-sources.sh"
#
# The caller sets, before calling the functions below:
#   prefix         the install prefix, named after what went into it (cache_prefix)
#   install_mode   the scripts/install-deps.sh mode that brings the tools and source lists
#   cmake_options  (array) the options every CMake build of the prefix is configured with
# A prefix holds, beside the libraries, SOURCES (each source package and version built),
# share/licenses/<source package>/ (the licence files of those very sources, which the
# notices quote) and .complete, the mark that it was built whole.

installed_version() {  # the source package and version a Debian binary package came from
  dpkg-query -W -f='${source:Version}' "$1"
}

# The prefix for a build described by key, in folder cache: characters that versions hold
# but folder names had better not (epochs, tildes, pluses) become dots.
cache_prefix() {  # cache key
  echo "$1/${2//[:~+]/.}"
}

# The files of a source package that hold its licence: the release must carry them.
licence_files() {  # source-package
  case "$1" in
    zlib) echo LICENSE ;;
    libpng1.6) echo LICENSE ;;
    libjpeg-turbo) echo LICENSE.md README.ijg ;;
    # FreeType's own licence (the FTL, of the two it offers) and those of the BDF and PCF
    # drivers, which are built in.
    freetype) echo LICENSE.TXT docs/FTL.TXT src/bdf/README src/pcf/README ;;
    *) echo "no licence files known for $1" >&2; exit 1 ;;
  esac
}

# Unpacks a Debian source package (with Debian's patches) into folder $3, keeps its licence
# files in folder $4 (under the package's name) and prints the source's folder, then the
# version unpacked on a second line: the exact version $2 when the archive still offers
# it, otherwise the newest Debian revision of the same upstream release (a security update
# of the same library).
unpack() {  # source-package wanted-version folder licence-folder
  local package="$1" wanted="$2" version candidates folder files file
  # (With no source lists at all, nothing matches: that still ends in the hint below.)
  candidates="$( (echo "$wanted"; apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' |
    { grep -F "${wanted%-*}-" || true; } | sort -rV) | awk '!seen[$0]++')"
  for version in $candidates; do
    if (cd "$3" && apt-get source -qq "$package=$version" >/dev/null 2>&1); then
      [ "$version" = "$wanted" ] || echo "note: $package $wanted is not offered as source; took $version" >&2
      folder="$(find "$3" -maxdepth 1 -mindepth 1 -type d -name "${package%1.6}*" | head -n 1)"
      files="$(licence_files "$package")"
      for file in $files; do
        install -D -m 644 "$folder/$file" "$4/$package/$file"
      done
      printf '%s\n%s\n' "$folder" "$version"
      return
    fi
  done
  echo "no source of $package ${wanted%-*} could be fetched; run scripts/install-deps.sh $install_mode" >&2
  exit 1
}

# A prefix built before the licences were kept: the same sources once more, for their
# licence files only. The folder appears whole or not at all.
add_missing_licences() {
  local package version
  fetched="$(mktemp -d)"
  trap 'rm -rf "$fetched"' EXIT
  while read -r package version; do
    echo "== licence files of $package $version" >&2
    unpack "$package" "$version" "$fetched" "$fetched/licenses" >/dev/null
  done <"$prefix/SOURCES"
  # Another build may have added them meanwhile.
  mv -T "$fetched/licenses" "$prefix/share/licenses" 2>/dev/null || [ -d "$prefix/share/licenses" ]
}

# A complete prefix is used as it is: prints it and ends the script.
reuse_complete_prefix() {
  if [ -f "$prefix/.complete" ]; then
    [ -d "$prefix/share/licenses" ] || add_missing_licences
    echo "$prefix"
    exit 0
  fi
}

# Starts the prefix afresh, with a scratch folder $work for sources, builds and logs.
begin_prefix() {
  work="$(mktemp -d)"
  # A prefix without its completion mark is never reused; a failed build leaves none.
  trap 'rm -rf "$work"; [ -f "$prefix/.complete" ] || rm -rf "$prefix"' EXIT
  rm -rf "$prefix"
  mkdir -p "$prefix"
}

# Marks the prefix complete and prints it, as the script's last line.
finish_prefix() {
  touch "$prefix/.complete"
  echo "$prefix"
}

# Configures, builds and installs a CMake project into the prefix, its output in
# $work/<name>.log, shown only when a step fails.
build() {  # name source-dir [cmake options...]
  local name="$1" source="$2"
  shift 2
  echo "== $name" >&2
  cmake -S "$source" -B "$work/build-$name" "${cmake_options[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$(nproc)" >>"$work/$name.log" 2>&1 ||
    { tail -n 50 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
}

# Unpacks a source package to build, notes its version in SOURCES and keeps its licence
# files; prints its folder.
fetch() {  # source-package installed-version
  local unpacked
  unpacked="$(unpack "$1" "$2" "$work" "$prefix/share/licenses")"
  echo "$1 $(sed -n 2p <<<"$unpacked")" >>"$prefix/SOURCES"
  sed -n 1p <<<"$unpacked"
}
