"""Writes the xlsx fixtures of the inspector tests with openpyxl.

usage: make_xlsx_fixture.py <kind> <path>
  three    sheets Data (header and 99 rows), Empty (no cells) and Notes (only
           formatted blank cells)
  formats  one sheet: a percentage, a date, a custom format and a text
"""
import datetime
import sys

import openpyxl
from openpyxl.styles import Font

kind, path = sys.argv[1], sys.argv[2]
wb = openpyxl.Workbook()
if kind == "three":
    data = wb.active
    data.title = "Data"
    data.append(["ID", "Name"])
    for i in range(1, 100):
        data.append([i, "name %d" % i])
    wb.create_sheet("Empty")
    notes = wb.create_sheet("Notes")
    for row in range(1, 6):
        notes.cell(row=row, column=2).font = Font(bold=True)
elif kind == "formats":
    ws = wb.active
    ws.title = "Formats"
    ws["A1"] = 0.256
    ws["A1"].number_format = "0.0%"
    ws["B1"] = datetime.date(2023, 3, 15)
    ws["B1"].number_format = "yyyy-mm-dd"
    ws["C1"] = 1234567.891
    ws["C1"].number_format = "#,##0.00"
    ws["D1"] = "text"
else:
    sys.exit("unknown kind " + kind)
wb.save(path)
