#!/usr/bin/env python3
"""Reads an export back as a spreadsheet or a program would, for the tests.

  read_back.py csv FILE    every row, its cells separated by US (0x1F) and
                           ended by RS (0x1E); a row whose number of cells
                           differs from the header's is an error
  read_back.py json FILE   every value of the document as one line
                           path=value (path: keys and list positions joined
                           by '.'), null as null, true and false as such

The file must be valid UTF-8; CSV is read by Python's csv module in strict
mode. A fault is printed on standard error with status 1.
"""
import csv
import json
import sys


def flatten(value, path, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(item, f"{path}.{key}" if path else key, out)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            flatten(item, f"{path}.{index}" if path else str(index), out)
    elif value is None:
        out.append(f"{path}=null")
    elif isinstance(value, bool):
        out.append(f"{path}={'true' if value else 'false'}")
    else:
        out.append(f"{path}={value}")


def main():
    mode, name = sys.argv[1], sys.argv[2]
    try:
        with open(name, newline="", encoding="utf-8", errors="strict") as file:
            if mode == "csv":
                rows = list(csv.reader(file, strict=True))
                for number, row in enumerate(rows, 1):
                    if len(row) != len(rows[0]):
                        sys.exit(f"row {number} has {len(row)} cells, the header {len(rows[0])}")
                sys.stdout.write("".join("\x1f".join(row) + "\x1e" for row in rows))
            else:
                out = []
                flatten(json.load(file), "", out)
                sys.stdout.write("\n".join(out) + "\n")
    except (csv.Error, ValueError) as error:
        sys.exit(f"{name}: {error}")


main()
