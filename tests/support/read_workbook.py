#!/usr/bin/python3
"""Dumps a workbook as JSON with a real spreadsheet reader, for the tests.

Usage: read_workbook.py FILE
.xlsx/.xlsm files are read with openpyxl, .xls with xlrd. The output is
{"sheets": [{"name": ..., "rows": [[cell, ...], ...]}, ...]} where a cell is
null (empty), a number, a boolean, or a string.
"""
import json
import sys


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    sheets = []
    for ws in book.worksheets:
        rows = []
        for row in ws.iter_rows(values_only=True):
            rows.append([cell_xlsx(v) for v in row])
        while rows and all(v is None for v in rows[-1]):
            rows.pop()
        sheets.append({"name": ws.title, "rows": rows})
    return sheets


def cell_xlsx(v):
    if v is None or isinstance(v, (bool, int, float, str)):
        return v
    return str(v)


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheets = []
    for ws in book.sheets():
        rows = []
        for r in range(ws.nrows):
            rows.append([cell_xls(ws.cell(r, c)) for c in range(ws.ncols)])
        sheets.append({"name": ws.name, "rows": rows})
    return sheets


def cell_xls(cell):
    import xlrd
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return bool(cell.value)
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return "#ERR%d" % cell.value
    return cell.value


def main():
    path = sys.argv[1]
    sheets = read_xls(path) if path.lower().endswith(".xls") else read_xlsx(path)
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
