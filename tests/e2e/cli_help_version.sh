# --version and the menu's footer show the project's one version; --help names the keys and the
# save file's place, which without HOME and XDG_DATA_HOME comes from the password database and
# never from the working folder; without even that the game refuses to start.
source "$(dirname "$0")/../support/room_e2e.sh"
: "${SILLVANE_SOURCE_DIR:?SILLVANE_SOURCE_DIR not set}"

version=$(sed -n 's/^project(sillvane VERSION \([0-9.]*\).*/\1/p' "$SILLVANE_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

out=$("$SILLVANE_BIN" --version) || fail "--version exited with $?"
[ "$out" = "sillvane $version" ] || fail "--version printed '$out', expected 'sillvane $version'"

# The footer of the open menu says the same version.
printf '0.3 click_node %s\n1.0 dump_ui %s\n' "$MENU" "$E2E_TMP/menu.json" >"$E2E_TMP/menu.txt"
run_room "$E2E_TMP/data" 2026-07-14T10:00 1.5 "$E2E_TMP/menu.log" --input-script "$E2E_TMP/menu.txt"
footer=$(ui_field "$E2E_TMP/menu.json" FooterStatus text)
case "$footer" in *"$version"*) ;; *) fail "the menu's footer '$footer' does not show $version" ;; esac

# help_save ENV...: the save file line of --help run with that environment.
help_save() {
  local text
  text=$(cd "$E2E_TMP" && env -u HOME -u XDG_DATA_HOME "$@" "$SILLVANE_BIN" --help) || fail "--help exited with $?"
  for key in F11 Escape Tab Enter; do
    grep -q -- "$key" <<<"$text" || fail "--help does not name the key $key"
  done
  grep -A1 '^The save file:' <<<"$text" | tail -n 1 | sed 's/^ *//; s/ (another folder.*//'
}
cases=(
  "XDG_DATA_HOME=$E2E_TMP/xdg HOME=$E2E_TMP/home|$E2E_TMP/xdg/sillvane/sillvane_save.cfg"
  "HOME=$E2E_TMP/home|$E2E_TMP/home/.local/share/sillvane/sillvane_save.cfg"
  "XDG_DATA_HOME=relative HOME=$E2E_TMP/home|$E2E_TMP/home/.local/share/sillvane/sillvane_save.cfg"
  "|$(getent passwd "$(id -u)" | cut -d: -f6)/.local/share/sillvane/sillvane_save.cfg"
  "HOME=relative|$(getent passwd "$(id -u)" | cut -d: -f6)/.local/share/sillvane/sillvane_save.cfg"
)
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  got=$(help_save ${c%%|*})
  [ "$got" = "${c#*|}" ] || fail "with '${c%%|*}' --help puts the save at '$got', expected '${c#*|}'"
done

# A user without a password-database entry, and without HOME and XDG_DATA_HOME: a clear error,
# exit 1, and nothing written into the (writable) working folder. Needs root to take on such a
# user.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  uid=54321
  while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done
  mkdir -p "$E2E_TMP/cwd" && chmod 777 "$E2E_TMP" "$E2E_TMP/cwd"
  rc=0
  (cd "$E2E_TMP/cwd" && env -u HOME -u XDG_DATA_HOME setpriv --reuid "$uid" --regid "$uid" --clear-groups \
      "$SILLVANE_BIN" --headless --no-splash --frames 2 >"$E2E_TMP/nouser.out" 2>"$E2E_TMP/nouser.err") || rc=$?
  [ "$rc" -eq 1 ] || fail "a user without a home: exit $rc, expected 1"
  grep -q '^sillvane: no folder for the save file' "$E2E_TMP/nouser.err" ||
    fail "a user without a home: no clear error ($(head -n 3 "$E2E_TMP/nouser.err"))"
  [ -z "$(ls -A "$E2E_TMP/cwd")" ] || fail "a user without a home wrote into the working folder: $(ls -A "$E2E_TMP/cwd")"
  (cd "$E2E_TMP/cwd" && env -u HOME -u XDG_DATA_HOME setpriv --reuid "$uid" --regid "$uid" --clear-groups \
      "$SILLVANE_BIN" --help) | grep -q 'no per-user folder' || fail "--help of a user without a home names no folder"
else
  echo "cli_help_version: not root, the user without a password-database entry is not tried"
fi
echo "cli_help_version: ok"
