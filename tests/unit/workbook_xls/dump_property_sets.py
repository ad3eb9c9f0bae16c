#!/usr/bin/python3
"""Prints the properties of the two property-set streams of a compound file,
one "section/pid: value" line each, decoded independently of our writer.
The streams are taken with xlrd's compound-file reader."""
import struct
import sys

from xlrd import compdoc

VT = {2: "I2", 3: "I4", 11: "BOOL", 12: "VARIANT", 30: "LPSTR", 64: "FILETIME", 65: "BLOB"}


def value(data, at):
    vt, = struct.unpack_from("<H", data, at)
    at += 4
    if vt & 0x1000:
        count, = struct.unpack_from("<I", data, at)
        at += 4
        items = []
        for _ in range(count):
            if vt & 0xFFF == 12:
                item, at = value(data, at)
            else:
                item, at = scalar(vt & 0xFFF, data, at)
            items.append(item)
        return "[" + ", ".join(items) + "]", at
    return scalar(vt, data, at)


def scalar(vt, data, at):
    if vt == 2:
        return "I2 %d" % struct.unpack_from("<h", data, at)[0], at + 4
    if vt == 3:
        return "I4 0x%08X" % struct.unpack_from("<I", data, at)[0], at + 4
    if vt == 11:
        return "BOOL %d" % struct.unpack_from("<H", data, at)[0], at + 4
    if vt == 64:
        return "FILETIME 0x%016X" % struct.unpack_from("<Q", data, at)[0], at + 8
    if vt in (30, 65):
        size, = struct.unpack_from("<I", data, at)
        raw = data[at + 4:at + 4 + size]
        text = raw.rstrip(b"\0").decode("cp1252") if vt == 30 else raw.decode("utf-16-le").rstrip("\0")
        return "%s %r" % (VT[vt], text), at + 4 + ((size + 3) // 4) * 4
    raise ValueError("type %d" % vt)


def dump(name, stream):
    order, version, system = struct.unpack_from("<HHI", stream, 0)
    assert order == 0xFFFE, "byte order"
    count, = struct.unpack_from("<I", stream, 24)
    for s in range(count):
        fmtid = stream[28 + 20 * s:44 + 20 * s]
        offset, = struct.unpack_from("<I", stream, 44 + 20 * s)
        size, nprops = struct.unpack_from("<II", stream, offset)
        assert offset + size <= len(stream), "section beyond the stream"
        section = stream[offset:offset + size]
        print("%s section %d %s size %d" % (name, s, fmtid.hex(), size))
        for p in range(nprops):
            pid, at = struct.unpack_from("<II", section, 8 + 8 * p)
            assert at < size, "property beyond the section"
            if pid == 0:
                n, = struct.unpack_from("<I", section, at)
                at += 4
                names = []
                for _ in range(n):
                    key, length = struct.unpack_from("<II", section, at)
                    names.append("%d=%s" % (key, section[at + 8:at + 8 + length].rstrip(b"\0").decode("cp1252")))
                    at += 8 + length
                print("  0: DICT " + ", ".join(names))
            else:
                print("  %d: %s" % (pid, value(section, at)[0]))


def main():
    doc = compdoc.CompDoc(open(sys.argv[1], "rb").read(), logfile=sys.stderr)
    for name in ("\x05SummaryInformation", "\x05DocumentSummaryInformation"):
        dump(name[1:], doc.get_named_stream(name))


if __name__ == "__main__":
    main()
