#!/usr/bin/python3
"""Renders vopronik.svg into the 32 x 32, 16-colour vopronik.png.

Needs rsvg-convert (librsvg2-bin) and Pillow (python3-pil). The SVG draws with
crisp edges in colours of the 16-colour palette, so mapping every pixel to its
nearest palette colour loses nothing; it only guards against stray blends.
"""
import pathlib
import subprocess
import sys
import tempfile

from PIL import Image

PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

here = pathlib.Path(__file__).resolve().parent
with tempfile.TemporaryDirectory() as scratch:
    raw = pathlib.Path(scratch) / "raw.png"
    subprocess.run(["rsvg-convert", "-w", "32", "-h", "32", str(here / "vopronik.svg"),
                    "-o", str(raw)], check=True)
    rgb = Image.open(raw).convert("RGB")

palette_image = Image.new("P", (1, 1))
palette_image.putpalette([channel for colour in PALETTE for channel in colour])
indexed = rgb.quantize(palette=palette_image, dither=Image.Dither.NONE)
indexed.save(here / "vopronik.png", bits=4, optimize=True)
print(f"wrote {here / 'vopronik.png'}", file=sys.stderr)
