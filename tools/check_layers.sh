#!/usr/bin/env bash
# Fails when a file in an engine folder includes a header of a folder at or above its own layer
# (folders of one layer are independent), or anything outside the engine (game/, app/).
# Usage: check_layers.sh [src/engine]
set -u
engine="${1:-$(dirname "$0")/../src/engine}"

# Lower ranks sit lower. A new folder gets a line here and one in CMakeLists.txt.
rank() {
  case "$1" in
    core) echo 0 ;;
    i18n | audio | scene) echo 1 ;;
    render) echo 2 ;;
    ui | resources) echo 3 ;;
    platform) echo 4 ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  rel="${file#"$engine"/}"
  folder="${rel%%/*}"
  own="$(rank "$folder")"
  if [ -z "$own" ]; then
    echo "check_layers: $rel: folder '$folder' has no layer; add it to tools/check_layers.sh" >&2
    status=1
    continue
  fi
  while IFS= read -r line; do
    num="${line%%:*}"
    target="$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")"
    case "$target" in
      engine/*)
        dep="${target#engine/}"
        dep="${dep%%/*}"
        [ "$dep" = "$folder" ] && continue
        theirs="$(rank "$dep")"
        if [ -z "$theirs" ] || [ "$theirs" -ge "$own" ]; then
          echo "check_layers: $rel:$num includes $target, a folder not below $folder" >&2
          status=1
        fi
        ;;
      ../* | */../*)
        echo "check_layers: $rel:$num includes $target by a relative path; write engine/<folder>/..." >&2
        status=1
        ;;
      game/* | app/* | support/*)
        echo "check_layers: $rel:$num includes $target from outside the engine" >&2
        status=1
        ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](engine|game|app|support|\.\.)/' "$file" |
           sed -E 's/<([^>]+)>/"\1"/')
done < <(find "$engine" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
exit $status
