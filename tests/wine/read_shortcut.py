#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link format) starts, one
field a line: the target's path, the arguments, the working folder and the
icon's file. A field the shortcut lacks prints as an empty line.

    read_shortcut.py <shortcut.lnk>
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def read(data):
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("not a shortcut: no Shell Link header")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, local_base = struct.unpack_from("<IIIII", data, at)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            end = data.index(b"\0", at + local_base)
            target = data[at + local_base:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += count * width
    return [target, strings.get(HAS_ARGUMENTS, ""), strings.get(HAS_WORKING_DIR, ""),
            strings.get(HAS_ICON_LOCATION, "")]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read_shortcut.py <shortcut.lnk>")
    try:
        with open(sys.argv[1], "rb") as file:
            fields = read(file.read(1 << 20))
    except (OSError, ValueError, struct.error) as error:
        sys.exit(f"read_shortcut.py: {sys.argv[1]}: {error}")
    print("\n".join(fields))


main()
