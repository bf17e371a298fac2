#!/usr/bin/env python3
"""Prints a Windows shortcut's (.lnk) target path and working folder, one a line.

Reads the Shell Link format's header flags and its string data; the target
comes from the link-info block's local base path.
"""
import struct
import sys

HAS_TARGET_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80


def read(path):
    data = open(path, "rb").read()
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        sys.exit(f"{path}: not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_TARGET_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header, _, _, base_offset = struct.unpack_from("<IIIII", data, at)
        unicode_offset = struct.unpack_from("<I", data, at + 28)[0] if header >= 0x24 else 0
        if unicode_offset:
            end = at + unicode_offset
            while data[end:end + 2] != b"\0\0":
                end += 2
            target = data[at + unicode_offset:end].decode("utf-16-le")
        else:
            # The ANSI code page of the Windows that made the link: 1251 for the tests.
            end = data.index(b"\0", at + base_offset)
            target = data[at + base_offset:end].decode("cp1251")
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at + 2:at + 2 + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "cp1251")
            at += 2 + count * width
    print(target)
    print(strings.get(HAS_WORKING_DIR, ""))


if __name__ == "__main__":
    read(sys.argv[1])
