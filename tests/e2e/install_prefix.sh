# `cmake --install` into a fresh prefix gives a desktop program: it runs from any folder on the
# data under <prefix>/share/sillvane (and only there: without it the run fails rather than read
# the source tree), with a valid desktop entry, icons in the theme's sizes, valid AppStream
# metainfo, a manual page, the licence files and a copyright file in Debian's format, and the
# changelog. The .deb that CPack makes holds the same tree under /usr.
source "$(dirname "$0")/../support/room_e2e.sh"
: "${SILLVANE_BUILD_DIR:?SILLVANE_BUILD_DIR not set}"
unset SILLVANE_RESOURCE_DIR

prefix="$E2E_TMP/prefix"
cmake --install "$SILLVANE_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
bin="$prefix/bin/sillvane"
[ -x "$bin" ] || fail "no bin/sillvane in the prefix"

# ---- the desktop files ----------------------------------------------------------------------
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install_deps.sh test installs it)"
done
desktop="$prefix/share/applications/sillvane.desktop"
metainfo="$prefix/share/metainfo/org.sillvane.Sillvane.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
desktop-file-validate "$desktop" >"$E2E_TMP/dfv.log" 2>&1 || fail "desktop-file-validate: $(cat "$E2E_TMP/dfv.log")"
[ ! -s "$E2E_TMP/dfv.log" ] || fail "desktop-file-validate warns: $(cat "$E2E_TMP/dfv.log")"
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/as.log" 2>&1 || fail "appstreamcli: $(cat "$E2E_TMP/as.log")"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
grep -q '<caption>[^<]' "$metainfo" || fail "the metainfo's screenshot has no description"

icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon $icon.png"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done
exe=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exe%% *}" ] || fail "Exec=$exe is not the installed program"

for f in LICENSE COPYRIGHT.terminus-font CREDITS.md copyright changelog.gz; do
  [ -s "$prefix/share/doc/sillvane/$f" ] || fail "no share/doc/sillvane/$f"
done
grep -q "SIL OPEN FONT LICENSE Version 1.1" "$prefix/share/doc/sillvane/COPYRIGHT.terminus-font" ||
  fail "the fonts' licence is not their own"
grep -q "MIT License" "$prefix/share/doc/sillvane/LICENSE" || fail "our licence is not installed"
[ -f "$prefix/share/sillvane/assets/fonts/terminus/COPYRIGHT" ] || fail "the fonts travel without their licence"
head -n 1 "$prefix/share/doc/sillvane/copyright" | grep -q '^Format: .*copyright-format/1.0' ||
  fail "share/doc/sillvane/copyright is not in Debian's machine-readable format"
for lic in MIT CC-BY-4.0 OFL-1.1; do
  grep -qx "License: $lic" "$prefix/share/doc/sillvane/copyright" || fail "the copyright file lacks $lic"
done
man="$prefix/share/man/man6/sillvane.6.gz"
[ -s "$man" ] || fail "no manual page share/man/man6/sillvane.6.gz"
zcat "$man" | grep -q '^\.TH SILLVANE 6 ' || fail "the manual page has no .TH SILLVANE 6 line"
# The manual page names every option of --help and the keys.
for opt in $("$SILLVANE_BIN" --help | grep -o -- '--[a-z-]*' | sort -u | grep -v -- '--set'); do
  zcat "$man" | sed 's/\\-/-/g' | grep -q -- "$opt" || fail "the manual page does not name $opt"
done
for key in F11 Escape Tab Enter; do zcat "$man" | grep -q "$key" || fail "the manual page does not name $key"; done

# ---- the installed program runs from another folder ----------------------------------------
version=$("$SILLVANE_BIN" --version)
[ "$("$bin" --version)" = "$version" ] || fail "the installed --version differs"
grep -q "<release version=\"${version#sillvane }\"" "$metainfo" || fail "the metainfo's release is not $version"
zcat "$man" | grep -q "^\.TH SILLVANE 6 .*\"Sillvane ${version#sillvane }\"" || fail "the manual page is not of $version"
# The package's changelog starts with this version (a new version adds its entry to linux/changelog).
zcat "$prefix/share/doc/sillvane/changelog.gz" | head -n 1 | grep -q "^sillvane (${version#sillvane }) " ||
  fail "linux/changelog's first entry is not $version: $(zcat "$prefix/share/doc/sillvane/changelog.gz" | head -n 1)"

# The reference summer day, from another folder: the very picture the build tree's binary draws.
ref="$(dirname "$0")/reference"
mkdir -p "$E2E_TMP/elsewhere" "$E2E_TMP/data_installed"
cp "$ref/base_2026-07-14.cfg" "$E2E_TMP/data_installed/sillvane_save.cfg"
(cd "$E2E_TMP/elsewhere" && "$bin" --headless --no-splash --now 2026-07-14T12:00 --seconds 1 --scale 1 \
    --data-dir "$E2E_TMP/data_installed" --screenshot "$E2E_TMP/installed.png" --dump-ui "$E2E_TMP/installed.json" \
    2>"$E2E_TMP/installed.log") || fail "the installed program exited with $? ($(tail -n 3 "$E2E_TMP/installed.log"))"
[ "$(count_lines "$E2E_TMP/installed.log" ERROR)" = 0 ] || fail "errors: $(grep ERROR "$E2E_TMP/installed.log")"
grep -q "$prefix/share/sillvane/assets/audio" "$E2E_TMP/installed.log" || fail "the sounds are not read from the prefix"
expect_ui "$E2E_TMP/installed.json" MenuButton type Button
cmp -s "$E2E_TMP/installed.png" "$ref/summer_day.png" || fail "the installed program draws another room"
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "the run wrote into its working folder: $(ls -A "$E2E_TMP/elsewhere")"

# With a window (SDL's dummy driver) it finds its icon.
(cd "$E2E_TMP/elsewhere" && "$bin" --no-splash --frames 3 --data-dir "$E2E_TMP/data_installed" 2>"$E2E_TMP/window.log") ||
  fail "the windowed run exited with $?"
! grep -q "window icon" "$E2E_TMP/window.log" || fail "$(grep "window icon" "$E2E_TMP/window.log")"

# Without its share/ folder the installed copy has no data: it must not find the sources.
mv "$prefix/share/sillvane" "$prefix/share/moved"
rc=0
(cd "$E2E_TMP/elsewhere" && "$bin" --headless --no-splash --frames 2 --data-dir "$E2E_TMP/data_installed" \
    >/dev/null 2>"$E2E_TMP/nodata.log") || rc=$?
[ "$rc" -ne 0 ] || fail "the installed program ran without its data (it read another folder)"

# ---- the .deb ------------------------------------------------------------------------------
command -v dpkg-deb >/dev/null || fail "dpkg-deb is missing"
(cd "$E2E_TMP" && cpack --config "$SILLVANE_BUILD_DIR/CPackConfig.cmake" -B "$E2E_TMP/pkg" >"$E2E_TMP/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 5 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$E2E_TMP/deb.list"
for f in ./usr/bin/sillvane ./usr/share/applications/sillvane.desktop \
    ./usr/share/metainfo/org.sillvane.Sillvane.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/sillvane.png \
    ./usr/share/sillvane/ui/sillvane.json ./usr/share/doc/sillvane/LICENSE ./usr/share/doc/sillvane/copyright \
    ./usr/share/doc/sillvane/changelog.gz ./usr/share/man/man6/sillvane.6.gz; do
  grep -qxF "$f" "$E2E_TMP/deb.list" || fail "the .deb lacks $f"
done
[ "$(dpkg-deb -f "$deb" Version)" = "${version#sillvane }" ] || fail "the .deb's version is $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Depends | grep -q libsdl2-mixer || fail "the .deb does not depend on SDL2_mixer: $(dpkg-deb -f "$deb" Depends)"
echo "install_prefix: ok"
