#!/usr/bin/env python3
"""Checks that the rooms of the program include one way only.

  check_rooms.py SOURCE_FOLDER

Each room may include its own headers and those of the rooms before it in
ROOMS, never those of a room after it. (That the rooms below ui/ use Qt Core
alone the build itself holds: their libraries link no other Qt module, so no
other module's headers are found.)
"""
import os
import re
import sys

ROOMS = ["blank", "pictures", "page", "lms", "generate", "ui", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def problems_of(folder, room, rank):
    problems = []
    for name in sorted(os.listdir(os.path.join(folder, room))):
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.join(room, name)
        with open(os.path.join(folder, path), encoding="utf-8") as source:
            for header in INCLUDE.findall(source.read()):
                other = header.split("/")[0]
                if other in ROOMS and ROOMS.index(other) > rank:
                    problems.append(f"{path} includes {header}, from a room above {room}/")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = []
    for rank, room in enumerate(ROOMS):
        problems += problems_of(sys.argv[1], room, rank)
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"rooms {', '.join(ROOMS)}: each includes only from itself and those before it")


if __name__ == "__main__":
    main()
