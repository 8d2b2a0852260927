#!/usr/bin/env bash
# Fails when an include runs upwards between the layers of the engine or of the game.
#   engine: a file may include only engine folders below its own (folders of one layer are
#           independent) and nothing of the game, the app or the tests.
#   game:   a file may include the engine and game folders at or below its own rank, never the app
#           or the tests. Features share one rank, so a feature may name another's module class.
#   and no engine file names the game.
# Usage: check_layers.sh [SRC]   (SRC holds engine/ and game/; the repository's src/ by default)
set -u
src="${1:-$(dirname "$0")/../src}"

# Lower ranks sit lower. A new folder gets a line here and, in the engine, one in CMakeLists.txt.
engine_rank() {
  case "$1" in
    core) echo 0 ;;
    i18n | audio | scene) echo 1 ;;
    render) echo 2 ;;
    resources) echo 3 ;;
    ui | platform) echo 4 ;;
    *) echo "" ;;
  esac
}

# models < persistence < room (the shared vocabulary) < care < features < the conductor < the entry
game_rank() {
  case "$1" in
    calendar | localization) echo 0 ;;
    plant | window) echo 1 ;;
    persistence) echo 2 ;;
    room) echo 3 ;;
    care) echo 4 ;;
    audio | clock | clouds | debug | language | lighting | menu | plant_view | platform | props | \
      save_notice | screen | splash | trees | visitors | window_view) echo 5 ;;
    director) echo 6 ;;
    ENTRY) echo 7 ;;
    *) echo "" ;;
  esac
}

status=0

# check TREE RANK_FN: TREE is engine or game.
check() {
  local tree="$1" rank_fn="$2" root="$src/$1"
  local file rel folder own line num target dep theirs
  [ -d "$root" ] || return 0
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/}"
    folder="${rel%%/*}"
    [ "$folder" = "$rel" ] && folder=ENTRY
    own="$($rank_fn "$folder")"
    if [ -z "$own" ]; then
      echo "check_layers: $tree/$rel: folder '$folder' has no layer; add it to tools/check_layers.sh" >&2
      status=1
      continue
    fi
    while IFS= read -r line; do
      num="${line%%:*}"
      target="$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")"
      case "$target" in
        ../* | */../*)
          echo "check_layers: $tree/$rel:$num includes $target by a relative path; write $tree/<folder>/..." >&2
          status=1
          ;;
        "$tree"/*)
          dep="${target#"$tree"/}"
          case "$dep" in */*) dep="${dep%%/*}" ;; *) dep=ENTRY ;; esac
          [ "$dep" = "$folder" ] && continue
          theirs="$($rank_fn "$dep")"
          if [ -z "$theirs" ] || { [ "$tree" = engine ] && [ "$theirs" -ge "$own" ]; } ||
             { [ "$tree" = game ] && [ "$theirs" -gt "$own" ]; }; then
            echo "check_layers: $tree/$rel:$num includes $target, a folder above $folder" >&2
            status=1
          fi
          ;;
        engine/*) ;;  # the game sees the whole engine
        game/* | app/* | support/*)
          echo "check_layers: $tree/$rel:$num includes $target from outside the $tree" >&2
          status=1
          ;;
      esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](engine|game|app|support|\.\.)/' "$file" |
             sed -E 's/<([^>]+)>/"\1"/')
  done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
}

check engine engine_rank
check game game_rank

# The engine serves any game: no file of it names this one (an environment variable, a path, a
# title). The app passes such things in.
if [ -d "$src/engine" ]; then
  while IFS= read -r hit; do
    echo "check_layers: engine/${hit#"$src/engine/"} names the game; pass it in from the app" >&2
    status=1
  done < <(grep -rniE 'sillvane' "$src/engine" --include='*.h' --include='*.cpp' || true)
fi
exit $status
