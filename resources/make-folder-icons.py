#!/usr/bin/python3
"""Draws the folder list's 16 x 16 pictures, folder-closed.png and folder-open.png.

Shipped as resources, they cost nothing at start-up, where looking the style's
folder icons up in the desktop's icon theme took several milliseconds.
Needs Pillow (python3-pil).
"""
import pathlib

from PIL import Image, ImageDraw

OUTLINE = (0x80, 0x80, 0x00)
BODY = (0xFF, 0xFF, 0x00)
INSIDE = (0xC0, 0xC0, 0xC0)


def closed_folder():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(1, 3), (6, 3), (7, 5), (14, 5), (14, 13), (1, 13)], fill=BODY, outline=OUTLINE)
    draw.line([(1, 6), (14, 6)], fill=OUTLINE)
    return image


def open_folder():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(1, 3), (6, 3), (7, 5), (13, 5), (13, 13), (1, 13)], fill=INSIDE, outline=OUTLINE)
    draw.polygon([(1, 13), (4, 8), (15, 8), (12, 13)], fill=BODY, outline=OUTLINE)
    return image


def main():
    folder = pathlib.Path(__file__).resolve().parent
    closed_folder().save(folder / "folder-closed.png", optimize=True)
    open_folder().save(folder / "folder-open.png", optimize=True)


if __name__ == "__main__":
    main()
