#!/usr/bin/env python3
"""Copies the font strikes the browser build ships (placeholder: all of them)."""
import shutil, sys, pathlib
src, dst = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
dst.mkdir(parents=True, exist_ok=True)
for f in sorted(src.glob("*.pcf")):
    shutil.copy(f, dst / f.name)
for f in ("COPYRIGHT", "README.md"):
    if (src / f).exists():
        shutil.copy(src / f, dst / f)
