#!/usr/bin/env bash
# tools/install_deps.sh with apt, dpkg, id, sudo and npm stood in by stubs that log their calls:
# the play set holds no test or browser package and never runs npm; apt runs only for missing
# packages, through sudo only when not root; without sudo the missing packages and the command
# to install them are named.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/install_deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# setup UID INSTALLED(all|none) WITH_SUDO(0|1): a PATH of stubs in $work/bin.
setup() {
  rm -rf "$work/bin" "$work/calls"
  mkdir -p "$work/bin"
  for tool in bash grep dirname cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  printf '#!/bin/bash\necho %s\n' "$1" >"$work/bin/id"
  if [ "$2" = all ]; then
    printf '#!/bin/bash\necho -n "install ok installed"\n' >"$work/bin/dpkg-query"
  else
    printf '#!/bin/bash\nexit 1\n' >"$work/bin/dpkg-query"
  fi
  printf '#!/bin/bash\necho "apt-get $*" >>%s\n' "$work/calls" >"$work/bin/apt-get"
  printf '#!/bin/bash\necho "npm $*" >>%s\n' "$work/calls" >"$work/bin/npm"
  if [ "$3" = 1 ]; then printf '#!/bin/bash\necho "sudo $1" >>%s\n"$@"\n' "$work/calls" >"$work/bin/sudo"; fi
  chmod +x "$work/bin"/*
}
run() { PATH="$work/bin" bash "$script" "$@" >"$work/out" 2>"$work/err"; }
calls() { cat "$work/calls" 2>/dev/null; }

# ---- what each set holds ----------------------------------------------------------------------
setup 0 all 0
run --dry-run play || bad "--dry-run play exited $?"
play=$(sed -n 's/^set play: //p' "$work/out")
for p in build-essential cmake libsdl2-dev libsdl2-mixer-dev libstb-dev nlohmann-json3-dev libvorbis-dev; do
  grep -qw -- "$p" <<<"$play" || bad "the play set lacks $p"
done
for p in emscripten chromium npm libgtest-dev clang xvfb desktop-file-utils appstream gettext; do
  ! grep -qw -- "$p" <<<"$play" || bad "the play set holds $p"
done
run --dry-run test || bad "--dry-run test exited $?"
for p in $play emscripten chromium libgtest-dev desktop-file-utils appstream gettext dpkg-dev file python3; do
  grep -qw -- "$p" "$work/out" || bad "the test set lacks $p"
done
run --dry-run nonsense && bad "an unknown set is accepted"

# ---- when apt and sudo run ------------------------------------------------------------------
# uid | installed | sudo | set | expected exit | expected calls (grep -x patterns, ';'-separated) | refused calls
cases=(
  "1000|all|1|play|0||apt-get.*;sudo.*;npm.*"
  "1000|none|1|play|0|sudo apt-get;apt-get update;apt-get install -y --no-install-recommends build-essential .*|npm.*"
  "0|none|1|play|0|apt-get update;apt-get install .*libsdl2-dev.*|sudo.*;npm.*"
  "1000|none|0|play|1||apt-get.*;npm.*"
  "0|none|0|test|0|apt-get install .*emscripten.*desktop-file-utils appstream gettext.*|sudo.*"
)
for c in "${cases[@]}"; do
  IFS='|' read -r uid installed sudo set rc want refuse <<<"$c"
  setup "$uid" "$installed" "$sudo"
  got=0
  run "$set" || got=$?
  [ "$got" = "$rc" ] || bad "[$c] exit $got, expected $rc ($(cat "$work/err"))"
  IFS=';' read -ra pats <<<"$want"
  for pat in "${pats[@]}"; do calls | grep -qx -- "$pat" || bad "[$c] no call '$pat' (calls: $(calls | tr '\n' '|'))"; done
  IFS=';' read -ra pats <<<"$refuse"
  for pat in "${pats[@]}"; do ! calls | grep -qx -- "$pat" || bad "[$c] unwanted call '$pat'"; done
done
# Without sudo: the packages and how to install them.
setup 1000 none 0
run play
grep -q 'sudo is not installed' "$work/err" || bad "no word that sudo is missing"
grep -q 'libsdl2-mixer-dev' "$work/err" || bad "the missing packages are not named"
grep -q "su -c 'apt-get update && apt-get install" "$work/err" || bad "no command to install them"

[ "$fail" -eq 0 ] && echo "install_deps: ok"
exit "$fail"
