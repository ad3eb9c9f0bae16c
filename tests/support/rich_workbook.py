#!/usr/bin/python3
"""A workbook with more than cells in it, and what the readers see of one.

  rich_workbook.py make FILE.xlsx   writes a workbook with xlsxwriter: a "Data"
      sheet the exports refresh, a "Report" sheet with formulas over it, merged
      cells, a comment, a hyperlink, a validation, a conditional format, a
      frozen pane, column widths, a chart and a picture, a defined name, and a
      "Notes" sheet with a rich text.
  rich_workbook.py dump FILE        prints what openpyxl (xlsx) or xlrd (xls)
      reads of every sheet as JSON: cells (formula texts as written),
      merged ranges, and for xlsx comments, hyperlinks, validations,
      conditional formats, panes, widths and the defined names.
  rich_workbook.py values FILE.xlsx prints the cached values of every sheet.
  rich_workbook.py records FILE.xls  prints the records of every sheet's part
      of the "Workbook" stream as JSON, by sheet name: record id and data in
      hex, INDEX and DBCELL left out (their offsets follow the stream).
  rich_workbook.py variant KIND FILE.xlsx OUT.xlsx  copies the package as one
      the program must not write into: "strict" (Strict Open XML namespaces),
      "signed" (a digital signature part), "encrypted" (an entry flagged as
      encrypted).
"""
import json
import struct
import sys
import zlib


def png_bytes():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 4 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def make(path):
    import io
    import xlsxwriter
    book = xlsxwriter.Workbook(path)
    data = book.add_worksheet("Data")
    data.write_row(0, 0, ["ID", "Name"])
    for i, name in enumerate(["one", "two", "three"]):
        data.write_number(i + 1, 0, i + 1)
        data.write_string(i + 1, 1, name)
    bold = book.add_format({"bold": True, "bg_color": "#FFFF00"})
    data.write_formula("D1", "=SUM(A:A)", None, 6)
    data.merge_range("D3:E4", "kept", bold)
    report = book.add_worksheet("Report")
    report.write_formula("A1", "=SUM(Data!A2:A100)", None, 6)
    report.write_formula("A2", "=COUNTA(Data!A:A)-1", None, 3)
    report.write_formula("A3", "=A1*2", None, 12)
    report.write_formula("A4", "=Data!B2", None, "one")
    report.write_formula("A5", "=SUM(DataIds)", None, 6)
    report.merge_range("C1:E2", "Merged title", bold)
    report.write_comment("A1", "Total of the IDs")
    report.write_url("C4", "https://example.com/report", string="Example")
    report.data_validation("F1", {"validate": "list", "source": ["yes", "no"]})
    report.write("F1", "yes")
    report.conditional_format("A1:A5", {"type": "cell", "criteria": ">", "value": 5, "format": bold})
    report.freeze_panes(1, 0)
    report.set_column("A:A", 24)
    report.set_column("C:C", 12.5)
    chart = book.add_chart({"type": "column"})
    chart.add_series({"name": "IDs", "categories": "=Data!$B$2:$B$4", "values": "=Data!$A$2:$A$4"})
    report.insert_chart("H2", chart)
    report.insert_image("H20", "dot.png", {"image_data": io.BytesIO(png_bytes())})
    notes = book.add_worksheet("Notes")
    notes.write_rich_string("A1", "plain ", bold, "bold", " end")
    notes.write("A2", "one")
    book.define_name("DataIds", "=Data!$A$2:$A$100")
    book.close()


def dump_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    out = {"names": sorted(book.defined_names.keys()) if hasattr(book.defined_names, "keys")
           else sorted(n.name for n in book.defined_names.definedName), "sheets": []}
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    cells[c.coordinate] = str(c.value)
        out["sheets"].append({
            "name": ws.title,
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "comments": {c.coordinate: c.comment.text for row in ws.iter_rows() for c in row if c.comment},
            "links": {c.coordinate: c.hyperlink.target for row in ws.iter_rows() for c in row
                      if c.hyperlink},
            "validations": sorted(str(v.sqref) for v in ws.data_validations.dataValidation),
            "conditional": sorted(str(r.sqref) for r in ws.conditional_formatting),
            "pane": ws.freeze_panes,
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "images": len(ws._images),
            "charts": len(ws._charts),
        })
    return out


def dump_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=False)
    out = {"names": sorted(n.name for n in book.name_obj_list), "sheets": []}
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    cells[xlrd.cellname(r, c)] = str(cell.value)
        out["sheets"].append({"name": sheet.name, "cells": cells,
                              "merged": sorted(str(m) for m in sheet.merged_cells)})
    return out


def values(path):
    import openpyxl
    book = openpyxl.load_workbook(path, data_only=True)
    return {ws.title: {c.coordinate: c.value for row in ws.iter_rows() for c in row
                       if c.value is not None} for ws in book.worksheets}


def variant(kind, path, out):
    import zipfile
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            data = source.read(info.filename)
            if kind == "strict" and info.filename.endswith(".xml"):
                data = data.replace(b"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                                    b"http://purl.oclc.org/ooxml/spreadsheetml/main")
            target.writestr(info.filename, data)
        if kind == "signed":
            target.writestr("_xmlsignatures/origin.sigs", b"")
            target.writestr("_xmlsignatures/sig1.xml", b"<Signature/>")
    if kind == "encrypted":
        # Bit 0 of the general purpose flags of docProps/app.xml, in its local
        # and its central header.
        raw = bytearray(open(out, "rb").read())
        name = b"docProps/app.xml"
        for signature, flags_at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
            at = raw.find(signature)
            while at >= 0:
                name_at = at + (30 if flags_at == 6 else 46)
                length = struct.unpack_from("<H", raw, at + (26 if flags_at == 6 else 28))[0]
                if bytes(raw[name_at:name_at + length]) == name:
                    raw[at + flags_at] |= 1
                at = raw.find(signature, at + 4)
        open(out, "wb").write(bytes(raw))


def records(path):
    import xlrd
    book = xlrd.open_workbook(path, on_demand=True)
    stream, names, positions = book.mem, book.sheet_names(), book._sh_abs_posn
    out = {}
    for name, at in zip(names, positions):
        items, depth = [], 0
        while at + 4 <= len(stream):
            rid, length = struct.unpack_from("<HH", stream, at)
            data = stream[at + 4:at + 4 + length]
            at += 4 + length
            if rid == 0x0809:
                depth += 1
            if rid not in (0x020B, 0x00D7):
                items.append("%04x %s" % (rid, data.hex()))
            if rid == 0x000A:
                depth -= 1
                if depth == 0:
                    break
        out[name] = items
    return out


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "variant":
        variant(path, sys.argv[3], sys.argv[4])
        return
    if command == "make":
        make(path)
    elif command == "dump":
        print(json.dumps(dump_xls(path) if path.lower().endswith(".xls") else dump_xlsx(path),
                         sort_keys=True, default=str))
    elif command == "records":
        print(json.dumps(records(path)))
    elif command == "values":
        print(json.dumps(values(path), sort_keys=True, default=str))


if __name__ == "__main__":
    main()
