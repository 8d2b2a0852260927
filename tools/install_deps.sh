#!/usr/bin/env bash
# Installs the Debian packages a set of tasks needs, asking apt only for what is missing, so a
# second run is quick and needs no root.
#   tools/install_deps.sh play      build and play the game (make play)
#   tools/install_deps.sh package   play, and make the .deb (make package)
#   tools/install_deps.sh test      everything: the tests, the browser build, tools (make test; default)
#   tools/install_deps.sh --dry-run SET   list what the set would install, install nothing
set -euo pipefail

dry_run=0
if [ "${1:-}" = "--dry-run" ]; then
  dry_run=1
  shift
fi
set_name=${1:-test}

# Compiler, CMake, SDL2 and SDL2_mixer, stb, JSON, Vorbis (the desktop decodes the Ogg theme with
# libvorbisfile; the composer encodes with it).
play=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev nlohmann-json3-dev
      libvorbis-dev libogg-dev)
# CPack's .deb: dpkg-shlibdeps (dpkg-dev) reads the binary's libraries with `file`.
package=(dpkg-dev file)
# Tests, sanitizers and fuzzing, benchmarks, the headless X server, the browser build and its
# tests, the desktop-file and AppStream validators, and gettext for the translators' template.
test=(clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth xfonts-terminus tzdata python3
      emscripten chromium zip
      desktop-file-utils appstream gettext)

case "$set_name" in
  play) packages=("${play[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
  *)
    echo "usage: tools/install_deps.sh [--dry-run] [play|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests need npm; node and npm may come from another package than Debian's (which
# conflicts with it): ask for Debian's only when there is none.
if [ "$set_name" = test ] && ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ "$dry_run" -eq 1 ]; then
  echo "set $set_name: ${packages[*]}"
  echo "missing: ${missing[*]:-(none)}"
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "tools/install_deps.sh: these Debian packages are missing and sudo is not installed:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them as root, for example:" >&2
    echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
    echo "then run this again." >&2
    exit 1
  fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests drive Debian's chromium with playwright-core from npm.
if [ "$set_name" = test ]; then
  web_tests="$(dirname "$0")/../tests/web"
  if [ ! -d "$web_tests/node_modules/playwright-core" ]; then
    (cd "$web_tests" && npm ci --no-audit --no-fund)
  fi
fi
