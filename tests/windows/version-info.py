"""Prints a value of a Windows program's version information, as Explorer's
file properties show it.
    version-info.py PROGRAM.exe KEY"""
import re
import sys

data = open(sys.argv[1], "rb").read()
key = sys.argv[2]
# Keys and values are UTF-16 strings, 4-byte aligned, so zeros may pad the key.
for start in (0, 1):
    text = data[start:].decode("utf-16-le", errors="replace")
    found = re.search(re.escape(key) + r"\x00+([^\x00]+)\x00", text)
    if found:
        print(found.group(1))
        sys.exit(0)
sys.exit(f"{sys.argv[1]} has no {key}")
