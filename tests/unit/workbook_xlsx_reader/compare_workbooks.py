#!/usr/bin/python3
"""Compares what openpyxl sees in two xlsx files, for the reader tests.

Usage: compare_workbooks.py ORIGINAL REWRITTEN
Prints "same", or the first differences. Worksheets are compared by name,
state and the values of their stored cells (cached formula results). Numbers may differ in the last digits, since the writer keeps 15
significant digits; dates by less than a millisecond.
"""
import datetime
import re
import sys
import warnings

import openpyxl


def dump(path):
    book = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in book.worksheets:
        # The stored cells only: a sheet may declare or format a huge range.
        cells = {k: c.value for k, c in ws._cells.items() if c.value is not None}
        sheets.append((ws.title, ws.sheet_state, cells))
    return sheets


ESCAPE = re.compile("_x([0-9A-Fa-f]{4})_")


def decoded(text):
    """openpyxl 3.0.9 decodes the _xHHHH_ escape in shared strings but not in
    formula string results, and writers differ in what they escape (a CR as
    _x000D_ or as a character reference); texts are compared with every
    escape decoded, repeatedly."""
    while True:
        plain = ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)
        if plain == text:
            return text
        text = plain


def same_value(a, b):
    if isinstance(a, str) and isinstance(b, str):
        return decoded(a) == decoded(b)
    numbers = (int, float)
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, numbers) and isinstance(b, numbers):
        return a == b or abs(a - b) <= 1e-13 * max(abs(a), abs(b))
    if isinstance(a, datetime.datetime) and isinstance(b, datetime.datetime):
        return abs(a - b) < datetime.timedelta(milliseconds=1)
    if isinstance(a, datetime.time) and isinstance(b, datetime.time):
        return abs(a.hour * 3600 + a.minute * 60 + a.second - b.hour * 3600 - b.minute * 60 -
                   b.second) <= 1
    return a == b


def main():
    warnings.simplefilter("ignore")
    a, b = dump(sys.argv[1]), dump(sys.argv[2])
    problems = []
    if [(n, s) for n, s, _ in a] != [(n, s) for n, s, _ in b]:
        problems.append("sheets %r != %r" % ([(n, s) for n, s, _ in a], [(n, s) for n, s, _ in b]))
    for (name, _, cells_a), (_, _, cells_b) in zip(a, b):
        for key in sorted(set(cells_a) | set(cells_b)):
            x, y = cells_a.get(key), cells_b.get(key)
            if x is None or y is None or not same_value(x, y):
                problems.append("%s %s: %r != %r" % (name, key, x, y))
                if len(problems) > 5:
                    break
    print("\n".join(problems[:6]) if problems else "same")


if __name__ == "__main__":
    main()
