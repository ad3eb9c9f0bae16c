#!/usr/bin/python3
"""Peer of the xls export benchmark: reads a SQLite table with the sqlite3
module and writes it with xlwt (Debian python3-xlwt) as the command line
writes it: a header row, then whole numbers and reals as numbers, everything
else as text, NULL as an empty cell; 65,535 data rows per sheet, the rest on
continuation sheets; rows flushed every 1,000.

Usage: xlwt_peer.py DATABASE TABLE OUT.xls
"""
import sqlite3
import sys

import xlwt

ROWS_PER_SHEET = 65535
FLUSH_EVERY = 1000


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: xlwt_peer.py DATABASE TABLE OUT.xls")
    database, table, target = sys.argv[1:]
    connection = sqlite3.connect("file:%s?mode=ro" % database, uri=True)
    cursor = connection.execute('select * from "%s"' % table.replace('"', '""'))
    header = [column[0] for column in cursor.description]
    book = xlwt.Workbook(encoding="utf-8")
    sheet = None
    sheets = 0
    row_index = 0
    for values in cursor:
        if sheet is None or row_index > ROWS_PER_SHEET:
            sheets += 1
            sheet = book.add_sheet("Data" if sheets == 1 else "Data%d" % (sheets - 1))
            for column, name in enumerate(header):
                sheet.write(0, column, name)
            row_index = 1
        for column, value in enumerate(values):
            if value is not None:
                sheet.write(row_index, column, value)
        row_index += 1
        if row_index % FLUSH_EVERY == 0:
            sheet.flush_row_data()
    if sheet is None:
        sheet = book.add_sheet("Data")
        for column, name in enumerate(header):
            sheet.write(0, column, name)
    book.save(target)


if __name__ == "__main__":
    main()
