#!/usr/bin/python3
"""Dumps how a workbook's sheets are presented, as the real readers see it.

Usage: inspect_presentation.py FILE
.xlsx files are read with openpyxl (and the workbook part for the filter
names, which openpyxl drops), .xls with xlrd (formatting_info=True). Output:
{"sheets": [{"name", "frozen_rows", "filter", "widths": {"A": 4.0, ...},
  "header": [{"bold", "fill", "bottom"}, ...],
  "cells": [[[kind, value, number format], ...], ...]   rows below the header
 }, ...],
 "filter_names": {"sheet index": "A1:H5", ...}}
A cell's kind is "empty", "text", "number", "bool" or "date"; a date's value is
its ISO text (a time of day alone for values below one day), milliseconds
rounded.
"""
import datetime
import json
import re
import sys
import zipfile


def iso(value):
    if isinstance(value, datetime.time):
        value = datetime.datetime.combine(datetime.date(1899, 12, 30), value)
        return rounded(value).time().isoformat()
    if isinstance(value, datetime.datetime):
        return rounded(value).isoformat()
    return value.isoformat()


def rounded(value):
    ms = round(value.microsecond / 1000.0)
    return value.replace(microsecond=0) + datetime.timedelta(milliseconds=ms)


def letters(col):
    text = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        text = chr(65 + rest) + text
    return text


def xlsx(path):
    import openpyxl
    from openpyxl.utils.cell import coordinate_from_string
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        frozen = 0
        if ws.freeze_panes:
            frozen = coordinate_from_string(ws.freeze_panes)[1] - 1
        header = []
        cells = []
        for r, row in enumerate(ws.iter_rows()):
            if r == 0:
                header = [{"bold": bool(c.font.b), "fill": c.fill.fill_type == "solid",
                           "bottom": c.border.bottom.style if c.border.bottom else None}
                          for c in row]
                continue
            out = []
            for c in row:
                v = c.value
                if v is None:
                    out.append(["empty", None, c.number_format])
                elif isinstance(v, bool):
                    out.append(["bool", v, c.number_format])
                elif isinstance(v, (int, float)):
                    out.append(["number", float(v), c.number_format])
                elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                    out.append(["date", iso(v), c.number_format])
                else:
                    out.append(["text", v, c.number_format])
            cells.append(out)
        widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
        sheets.append({"name": ws.title, "frozen_rows": frozen,
                       "filter": ws.auto_filter.ref, "widths": widths,
                       "header": header, "cells": cells})
    names = {}
    with zipfile.ZipFile(path) as z:
        part = z.read("xl/workbook.xml").decode("utf-8")
    for m in re.finditer(r'<definedName name="_xlnm._FilterDatabase" localSheetId="(\d+)"'
                         r'\s*hidden="1"\s*>([^<]*)</definedName>', part):
        # The sheet's name, quoted, then the absolute range.
        names[m.group(1)] = m.group(2).rsplit("!", 1)[1].replace("$", "")
    return {"sheets": sheets, "filter_names": names}


def xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    filters = {}
    for name in book.name_obj_list:
        if name.name == "_FilterDatabase" and name.builtin:
            _, rlo, rhi, clo, chi = name.area2d(clipped=False)
            filters[name.scope] = "%s%d:%s%d" % (letters(clo), rlo + 1, letters(chi - 1), rhi)
    sheets = []
    for index in range(book.nsheets):
        s = book.sheet_by_index(index)
        header = []
        cells = []
        for r in range(s.nrows):
            if r == 0:
                for c in range(s.ncols):
                    xf = book.xf_list[s.cell_xf_index(0, c)]
                    header.append({"bold": bool(book.font_list[xf.font_index].bold),
                                   "fill": xf.background.fill_pattern == 1,
                                   "bottom": {0: None, 1: "thin"}.get(
                                       xf.border.bottom_line_style, "other")})
                continue
            out = []
            for c in range(s.ncols):
                cell = s.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    out.append(["empty", None, fmt])
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    out.append(["bool", bool(cell.value), fmt])
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    value = xlrd.xldate_as_datetime(cell.value, book.datemode)
                    if cell.value < 1:
                        value = value.time()
                    out.append(["date", iso(value), fmt])
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out.append(["number", cell.value, fmt])
                else:
                    out.append(["text", cell.value, fmt])
            cells.append(out)
        widths = {letters(c): info.width / 256.0 for c, info in s.colinfo_map.items()}
        frozen = s.horz_split_pos if s.panes_are_frozen else 0
        sheets.append({"name": s.name, "frozen_rows": frozen,
                       "filter": filters.get(index), "widths": widths,
                       "header": header, "cells": cells})
    return {"sheets": sheets,
            "filter_names": {str(k): v for k, v in filters.items()}}


def main():
    path = sys.argv[1]
    result = xls(path) if path.lower().endswith(".xls") else xlsx(path)
    print(json.dumps(result, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    main()
