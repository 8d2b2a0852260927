#!/usr/bin/env python3
"""Writes the font strikes the browser build ships: every PCF strike of a folder, cut down to the
glyphs the game's four languages (Russian, English, Spanish, Turkish) and its punctuation need.

    subset_fonts.py <source dir> <output dir>

Only the tables the game's loader reads are kept (properties, accelerators, metrics, bitmaps,
encodings); glyph names, ink metrics and scalable widths are dropped. The font's licence files
travel with it.
"""
import pathlib
import shutil
import struct
import sys

PROPERTIES, ACCELERATORS, METRICS, BITMAPS = 1, 2, 4, 8
BDF_ENCODINGS, BDF_ACCELERATORS = 32, 256
KEPT_TABLES = (PROPERTIES, ACCELERATORS, METRICS, BITMAPS, BDF_ENCODINGS, BDF_ACCELERATORS)
COMPRESSED_METRICS = 0x100
BYTE_MSB = 1 << 2

# Basic Latin, Latin-1, Latin Extended-A (Turkish ğ ı İ ş), Cyrillic (with Ґ ґ), general
# punctuation (dashes, quotes, ellipsis), the euro and numero signs, arrows, the replacement
# character that stands in for anything missing.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x45F), (0x490, 0x491),
          (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC), (0x2116, 0x2116),
          (0x2190, 0x2193), (0x25CF, 0x25CF), (0xFFFD, 0xFFFD)]
WANTED = {cp for lo, hi in RANGES for cp in range(lo, hi + 1)}
REPLACEMENT = 0xFFFD


class Table:
    def __init__(self, data, offset, size):
        self.data = data[offset:offset + size]
        self.fmt = struct.unpack_from('<I', self.data, 0)[0]
        self.e = '>' if self.fmt & BYTE_MSB else '<'

    def unpack(self, fmt, pos):
        return struct.unpack_from(self.e + fmt, self.data, pos)


def read_metrics(t):
    if t.fmt & 0xFFFFFF00 == COMPRESSED_METRICS:
        (count,) = t.unpack('h', 4)
        return [tuple(b - 0x80 for b in t.data[6 + 5 * i:11 + 5 * i]) + (0,) for i in range(count)]
    (count,) = t.unpack('i', 4)
    return [t.unpack('hhhhhH', 8 + 12 * i) for i in range(count)]


def write_metrics(t, metrics):
    out = struct.pack('<I', t.fmt)
    if t.fmt & 0xFFFFFF00 == COMPRESSED_METRICS:
        out += struct.pack(t.e + 'h', len(metrics))
        for m in metrics:
            out += bytes(v + 0x80 for v in m[:5])
    else:
        out += struct.pack(t.e + 'i', len(metrics))
        for m in metrics:
            out += struct.pack(t.e + 'hhhhhH', *m)
    return out


def glyph_bytes(metric, pad):
    left, right, _, ascent, descent = metric[:5]
    width_bits = max(0, right - left)
    row = (width_bits + 8 * pad - 1) // (8 * pad) * pad
    return row * max(0, ascent + descent)


def subset(path):
    data = path.read_bytes()
    if data[:4] != b'\x01fcp':
        raise SystemExit(f'{path}: not a PCF font')
    (count,) = struct.unpack_from('<i', data, 4)
    toc = {}
    for i in range(count):
        kind, _fmt, size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
        toc[kind] = Table(data, offset, size)

    enc = toc[BDF_ENCODINGS]
    min2, max2, min1, max1, default = enc.unpack('hhhhh', 4)
    cols = max2 - min2 + 1
    index_of = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            (g,) = enc.unpack('H', 14 + 2 * ((b1 - min1) * cols + b2 - min2))
            if g != 0xFFFF:
                index_of[(b1 << 8) | b2] = g
    keep = sorted({g for cp, g in index_of.items() if cp in WANTED or cp == default})
    new_index = {g: i for i, g in enumerate(keep)}

    # Encodings over the smallest byte ranges that hold the kept code points. The replacement
    # character (what anything missing or malformed draws) moves to code 0 as the font's default
    # character: the loader falls back to it all the same, the game never draws code 0 (a control
    # code), and the table ends at row 0x25 instead of 0xFF, a seventh of the bytes.
    kept_cps = sorted(cp for cp, g in index_of.items() if g in new_index)
    if REPLACEMENT in kept_cps and 0 not in kept_cps:
        index_of[0] = index_of[REPLACEMENT]
        kept_cps = [0] + [cp for cp in kept_cps if cp != REPLACEMENT]
        default = 0
    n_min1, n_max1 = kept_cps[0] >> 8, kept_cps[-1] >> 8
    n_min2, n_max2 = min(cp & 0xFF for cp in kept_cps), max(cp & 0xFF for cp in kept_cps)
    n_cols = n_max2 - n_min2 + 1
    grid = [0xFFFF] * (n_cols * (n_max1 - n_min1 + 1))
    for cp in kept_cps:
        grid[((cp >> 8) - n_min1) * n_cols + (cp & 0xFF) - n_min2] = new_index[index_of[cp]]
    new_enc = struct.pack('<I', enc.fmt) + struct.pack(enc.e + 'hhhhh', n_min2, n_max2, n_min1, n_max1,
                                                      default if default in index_of else 0)
    new_enc += struct.pack(enc.e + f'{len(grid)}H', *grid)

    metrics_t = toc[METRICS]
    metrics = read_metrics(metrics_t)
    new_metrics = write_metrics(metrics_t, [metrics[g] for g in keep])

    bm = toc[BITMAPS]
    (glyphs,) = bm.unpack('i', 4)
    offsets = bm.unpack(f'{glyphs}i', 8)
    base = 8 + 4 * glyphs + 16
    pad = 1 << (bm.fmt & 3)
    chunks, new_offsets, at = [], [], 0
    for g in keep:
        n = glyph_bytes(metrics[g], pad)
        new_offsets.append(at)
        chunks.append(bm.data[base + offsets[g]:base + offsets[g] + n])
        at += n
    sizes = [sum(glyph_bytes(metrics[g], 1 << p) for g in keep) for p in range(4)]
    sizes[bm.fmt & 3] = at
    new_bm = struct.pack('<I', bm.fmt) + struct.pack(bm.e + 'i', len(keep))
    new_bm += struct.pack(bm.e + f'{len(keep)}i', *new_offsets) + struct.pack(bm.e + '4i', *sizes)
    new_bm += b''.join(chunks)

    bodies = {METRICS: new_metrics, BITMAPS: new_bm, BDF_ENCODINGS: new_enc}
    kinds = [k for k in KEPT_TABLES if k in toc]
    out = bytearray(b'\x01fcp' + struct.pack('<i', len(kinds)))
    offset = 8 + 16 * len(kinds)
    entries, blobs = [], []
    for k in kinds:
        body = bodies.get(k, toc[k].data)
        body += b'\0' * (-len(body) % 4)
        entries.append(struct.pack('<iiii', k, toc[k].fmt, len(body), offset))
        blobs.append(body)
        offset += len(body)
    out += b''.join(entries) + b''.join(blobs)
    return bytes(out), len(keep), glyphs


def main():
    src, dst = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    dst.mkdir(parents=True, exist_ok=True)
    for f in sorted(src.glob('*.pcf')):
        body, kept, total = subset(f)
        (dst / f.name).write_bytes(body)
        print(f'{f.name}: {kept} of {total} glyphs, {len(body)} bytes')
    for name in ('COPYRIGHT', 'README.md', 'strikes.txt'):
        if (src / name).exists():
            shutil.copy(src / name, dst / name)


if __name__ == '__main__':
    main()
