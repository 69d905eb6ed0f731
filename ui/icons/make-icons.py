#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes the program's icon pictures: a pool with water running in at the top left and out at the
bottom right, and a red dashed mark at the brim where the pool is full.

Three drawings of that one design:
- brimsol.svg, the vector picture (hand-written), for every size from 24 pixels up;
- brimsol-16.svg, the same on a 16-pixel grid, so the smallest size stays sharp;
- the 32x32 picture in 16 colours drawn below, brimsol-32.png, which the About box shows and
  the windows use at title-bar size.

Writes brimsol-32.png, then the PNGs that the desktop and the windows use, brimsol-<size>.png for
each size in PNG_SIZES, drawn from the SVGs with rsvg-convert (Debian package librsvg2-bin):
    python3 ui/icons/make-icons.py
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import zlib

# Sizes of the installed hicolor icons; brimsol-32.png itself is the 16-colour picture.
PNG_SIZES = (16, 24, 48, 64, 128, 256)
HICOLOR_32 = "brimsol-32-hicolor.png"

SIZE = 32

# The 16 palette entries; entry 0 is the transparent ground.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 transparent
    (0x1F, 0x2A, 0x36),  # 1 outline
    (0x5B, 0x63, 0x70),  # 2 wall shade
    (0x9A, 0xA3, 0xAE),  # 3 wall
    (0xD5, 0xDA, 0xE0),  # 4 wall light
    (0x17, 0x3F, 0x7A),  # 5 deep water
    (0x25, 0x6C, 0xC0),  # 6 water
    (0x58, 0xA8, 0xEB),  # 7 light water
    (0xBF, 0xE6, 0xFF),  # 8 foam
    (0xFF, 0xFF, 0xFF),  # 9 white
    (0x3C, 0x44, 0x50),  # 10 pipe shade
    (0x7D, 0x87, 0x95),  # 11 pipe
    (0xB8, 0xC0, 0xCA),  # 12 pipe light
    (0xD2, 0x32, 0x32),  # 13 full mark
    (0x2E, 0x8B, 0x57),  # 14 grass
    (0x6F, 0xC2, 0x76),  # 15 grass light
]
TRANSPARENT = 0


def draw():
    grid = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, colour):
        """Fills the inclusive rectangle x0..x1, y0..y1."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = colour

    def dots(points, colour):
        for x, y in points:
            grid[y][x] = colour

    # Ground the pool stands on.
    rect(0, 29, 31, 31, 14)
    rect(0, 29, 31, 29, 15)

    # Basin: outline, walls with light on the left and shade on the right, floor.
    rect(2, 9, 29, 29, 1)
    rect(3, 9, 4, 27, 4)
    rect(27, 9, 28, 27, 2)
    rect(3, 26, 28, 28, 3)
    rect(3, 28, 28, 28, 2)
    rect(5, 9, 26, 25, TRANSPARENT)

    # Water, darker with depth, a light surface line with ripples.
    rect(5, 15, 26, 25, 6)
    rect(5, 21, 26, 25, 5)
    rect(5, 15, 26, 15, 7)
    dots([(7, 16), (8, 16), (13, 17), (14, 17), (15, 17), (20, 16), (21, 16), (10, 19), (11, 19),
          (18, 20), (19, 20), (23, 18), (24, 18)], 7)

    # Full mark: a dashed red line where the water would stand at the brim.
    dots([(x, 10) for x in range(5, 27) if x % 3 != 1], 13)

    # Inlet pipe at the top left, water falling from its mouth into the pool.
    rect(0, 2, 11, 6, 1)
    rect(0, 3, 10, 5, 11)
    rect(0, 3, 10, 3, 12)
    rect(0, 5, 10, 5, 10)
    rect(11, 3, 12, 6, 1)
    rect(9, 7, 11, 14, 7)
    rect(9, 7, 9, 14, 8)
    rect(11, 7, 11, 14, 6)
    dots([(7, 14), (8, 13), (12, 13), (13, 14), (6, 15), (14, 15)], 9)

    # Outlet pipe through the right wall near the floor, water running out of it.
    rect(26, 21, 31, 25, 1)
    rect(27, 22, 31, 24, 11)
    rect(27, 22, 31, 22, 12)
    rect(27, 24, 31, 24, 10)
    rect(26, 22, 26, 24, 5)
    rect(30, 25, 31, 28, 7)
    rect(30, 25, 30, 28, 8)

    return grid


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(path, grid):
    rows = b""
    for row in grid:
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        rows += b"\x00" + packed  # filter type 0 (none) for every row
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)  # 4-bit indexed colour
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    alpha = bytes([0 if i == TRANSPARENT else 255 for i in range(len(PALETTE))])
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"PLTE", palette)
            + png_chunk(b"tRNS", alpha) + png_chunk(b"IDAT", zlib.compress(rows, 9))
            + png_chunk(b"IEND", b""))
    path.write_bytes(data)


def render(svg, size, png):
    """Draws the SVG at size x size pixels with rsvg-convert (no shell)."""
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                    "--output", str(png), str(svg)], check=True)


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    picture = draw()
    write_png(here / "brimsol-32.png", picture)
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert not found (Debian package librsvg2-bin): the other sizes are not drawn")
    for size in PNG_SIZES:
        source = here / ("brimsol-16.svg" if size == 16 else "brimsol.svg")
        render(source, size, here / f"brimsol-{size}.png")
    # The menu's 32-pixel icon is the smooth one; the 16-colour picture stays for the windows.
    render(here / "brimsol.svg", 32, here / HICOLOR_32)
