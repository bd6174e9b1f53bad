#!/usr/bin/env bash
# Unpacks Debian's libyaml source package into build/deps/ (once; later runs reuse it) for the
# Windows cross build, which compiles its C files itself: Debian ships no mingw build of libyaml.
# apt runs with a configuration of its own under build/deps/apt, so the system's package sources
# and lists stay untouched. Prints the source folder.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.2.5
deps=$PWD/build/deps
dest=$deps/libyaml-$version
if [ -f "$dest/src/parser.c" ] && [ -f "$dest/include/yaml.h" ]; then
  echo "$dest"
  exit 0
fi
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/download"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_opts=(-q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update >&2
rm -rf "$deps/download"/* "$dest"
(cd "$deps/download" && apt-get "${apt_opts[@]}" source --download-only "libyaml=$version-1" >&2 &&
  dpkg-source -x "libyaml_$version-1.dsc" "$dest" >&2)
rm -rf "$apt_dir/lists" "$apt_dir/cache"
echo "$dest"
