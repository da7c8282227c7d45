#!/usr/bin/env bash
# Cross-builds libjpeg-turbo (libjpeg 62 API, static) for 32-bit Windows from Debian's source
# package into build/deps/windows; does nothing when that library is already there.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"

src_dir=$root/build/deps/src
work_dir=$root/build/deps/libjpeg-windows
prefix=$root/build/deps/windows

if [[ -f $prefix/lib/libjpeg.a && -f $prefix/include/jpeglib.h ]]; then
  echo "==> libjpeg for Windows is already built: $prefix/lib/libjpeg.a"
  exit 0
fi

duduziv_install_packages "${DUDUZIV_PKGS_WINDOWS[@]}"

# The configured bookworm main repository, as "uri<TAB>sources-entry", of the given apt
# index type (deb or deb-src).
bookworm_main() {
  apt-get indextargets --format $'$(TARGET_OF)\t$(SITE)\t$(RELEASE)\t$(COMPONENT)\t$(SOURCESENTRY)' |
    awk -F'\t' -v type="$1" '$1 == type && $3 == "bookworm" && $4 == "main" { print $2 "\t" $5; exit }'
}

# The Signed-By of the deb822 stanza or one-line entry at "file:line", when it names a keyring
# file.
signed_by_of() {
  local file=${1%:*} line=${1##*:}
  [[ -r $file ]] || return 0
  if [[ $file == *.sources ]]; then
    awk -v start="$line" 'NR >= start && /^[[:space:]]*$/ { exit }
      NR >= start && tolower($1) == "signed-by:" && $2 ~ /^\// { print $2; exit }' "$file"
  else
    sed -n "${line}p" "$file" | grep -o 'signed-by=[^] ]*' | head -n1 | cut -d= -f2 || true
  fi
}

# apt-get source needs a deb-src entry; add one for the same mirror as the binary packages.
if [[ -z $(bookworm_main deb-src) ]]; then
  entry=$(bookworm_main deb)
  if [[ -z $entry ]]; then
    echo "error: apt has no bookworm main repository configured; cannot add its sources" >&2
    exit 1
  fi
  uri=${entry%%$'\t'*}
  signed_by=$(signed_by_of "${entry#*$'\t'}")
  list=/etc/apt/sources.list.d/duduziv-deb-src.sources
  echo "==> Adding source packages of $uri bookworm main to $list"
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: bookworm"
    echo "Components: main"
    [[ -n $signed_by ]] && echo "Signed-By: $signed_by"
  } | duduziv_as_root tee "$list" >/dev/null || {
    echo "error: cannot write $list; add a deb-src line for bookworm main by hand" >&2
    exit 1
  }
  duduziv_as_root apt-get update -q
fi

mkdir -p "$src_dir"
source_tree=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | sort | tail -n1)
if [[ -z $source_tree ]]; then
  echo "==> apt-get source libjpeg-turbo (into $src_dir)"
  (cd "$src_dir" && apt-get source -q libjpeg-turbo)
  source_tree=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | sort | tail -n1)
  [[ -n $source_tree ]] || { echo "error: apt-get source unpacked no libjpeg-turbo tree" >&2; exit 1; }
fi

# Static, the libjpeg 62 API only, no TurboJPEG API; without SIMD, so no assembler is needed
# (the two pictures it decodes are small).
echo "==> Building $(basename "$source_tree") for Windows (i686) into $prefix"
rm -rf "$work_dir"
cmake -S "$source_tree" -B "$work_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF \
  -DWITH_SIMD=OFF -DWITH_JAVA=OFF
cmake --build "$work_dir"
cmake --install "$work_dir"
[[ -f $prefix/lib/libjpeg.a ]] || { echo "error: $prefix/lib/libjpeg.a was not installed" >&2; exit 1; }
echo "==> libjpeg for Windows: $prefix/lib/libjpeg.a"
