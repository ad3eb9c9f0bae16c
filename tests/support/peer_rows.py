#!/usr/bin/python3
"""Dumps the sheets of a workbook as the peer corpus's EXPECTED.json describes
them: per sheet its name and its first three rows as texts (xlrd for xls,
openpyxl for xlsx; numbers without a fraction as integers, dates as ISO texts,
booleans TRUE/FALSE, errors by name, rows cut at 30 columns, texts longer than
200 characters shortened with their length). Chart sheets of xlsx files are
listed without rows; xlrd does not list them.

Usage: peer_rows.py FILE [xls|xlsx [serial]]   (the kind defaults to the
extension; "serial" writes xls dates as the numbers they are stored as)
Output: {"sheets": [{"name": ..., "first_rows": [[text, ...], ...]}, ...]}
"""
import datetime
import json
import sys

MAX_COLUMNS = 30
MAX_TEXT = 200


def short(text):
    text = text.replace("\n", "\\n")
    if len(text) <= MAX_TEXT:
        return text
    return text[:MAX_TEXT] + "\u2026(%d chars)" % len(text)


def number_text(value):
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


SERIAL_DATES = False


def xls_cell(book, cell):
    import xlrd
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "TRUE" if cell.value else "FALSE"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code.get(cell.value, "#ERR")
    if cell.ctype == xlrd.XL_CELL_NUMBER or (cell.ctype == xlrd.XL_CELL_DATE and SERIAL_DATES):
        return number_text(cell.value)
    if cell.ctype == xlrd.XL_CELL_DATE:
        try:
            moment = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
        except Exception:
            return number_text(cell.value)
        if moment.time() == datetime.time(0):
            return moment.date().isoformat()
        return moment.isoformat()
    return short(str(cell.value))


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=False)
    sheets = []
    for ws in book.sheets():
        rows = []
        for r in range(min(3, ws.nrows)):
            rows.append([xls_cell(book, ws.cell(r, c)) for c in range(min(ws.ncols, MAX_COLUMNS))])
        sheets.append({"name": ws.name, "first_rows": rows})
    return sheets


def xlsx_cell(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, (int, float)):
        return number_text(value)
    if isinstance(value, datetime.datetime):
        if value.time() == datetime.time(0):
            return value.date().isoformat()
        return value.isoformat()
    if isinstance(value, (datetime.date, datetime.time)):
        return value.isoformat()
    return short(str(value))


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in book._sheets:
        rows = []
        if isinstance(ws, openpyxl.worksheet.worksheet.Worksheet):
            for row in ws.iter_rows(min_row=1, max_row=min(3, ws.max_row), min_col=1,
                                    max_col=min(ws.max_column, MAX_COLUMNS), values_only=True):
                rows.append([xlsx_cell(v) for v in row])
        sheets.append({"name": ws.title, "first_rows": rows})
    return sheets


def main():
    global SERIAL_DATES
    SERIAL_DATES = len(sys.argv) > 3 and sys.argv[3] == "serial"
    path = sys.argv[1]
    kind = sys.argv[2] if len(sys.argv) > 2 else ("xls" if path.lower().endswith(".xls") else "xlsx")
    sheets = read_xls(path) if kind == "xls" else read_xlsx(path)
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
