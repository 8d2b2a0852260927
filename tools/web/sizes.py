#!/usr/bin/env python3
"""Prints what the browser build's page downloads before the first frame, raw and gzipped
(level 9, as a static host compresses them), and checks the program against its goal:
sillvane.wasm + sillvane.js at most 350 KB gzipped.

    tools/web/sizes.py [SITE]      (SITE: build-web/site by default)

Exits 1 when the program is over the goal, 77 (skipped) when the site is missing.
"""
import gzip
import os
import sys

GOAL_BYTES = 350 * 1024
PROGRAM = ["sillvane.wasm", "sillvane.js"]
PAGE = ["index.html", "sillvane_yandex_bridge.js", "sillvane_page.js", "sillvane_data.js", "sillvane.data"]


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    if not os.path.isfile(os.path.join(site, "sillvane.wasm")):
        print(f"skipped: no web build at {site} (make web)")
        return 77
    sizes = {}
    for name in PROGRAM + PAGE:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            raw = f.read()
        sizes[name] = (len(raw), len(gzip.compress(raw, compresslevel=9, mtime=0)))
        print(f"{name:28} {sizes[name][0]:>9} bytes  {sizes[name][1]:>9} gzipped")
    program = sum(sizes[n][1] for n in PROGRAM if n in sizes)
    verdict = "within" if program <= GOAL_BYTES else "OVER"
    print(f"{'wasm + js':28} {program:>9} gzipped = {program / 1024:.1f} KB, {verdict} the goal of {GOAL_BYTES // 1024} KB")
    return 0 if program <= GOAL_BYTES else 1


if __name__ == "__main__":
    sys.exit(main())
