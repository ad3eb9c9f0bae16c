"""Encoders of the TDS tokens the server sends (TDS 7.2 and later layouts)."""

import struct

from tds_types import COLLATION, TdsTypeError, b_varchar, us_varchar

COLMETADATA, ROW, NBCROW = 0x81, 0xD1, 0xD2
DONE, DONEPROC, DONEINPROC = 0xFD, 0xFE, 0xFF
ERROR, INFO, LOGINACK, ENVCHANGE = 0xAA, 0xAB, 0xAD, 0xE3
RETURNSTATUS, RETURNVALUE = 0x79, 0xAC

DONE_FINAL, DONE_MORE, DONE_ERROR, DONE_INXACT, DONE_COUNT, DONE_ATTN = (
    0x00, 0x01, 0x02, 0x04, 0x10, 0x20)

ENV_DATABASE, ENV_LANGUAGE, ENV_PACKETSIZE, ENV_COLLATION = 1, 2, 4, 7
ENV_BEGIN_TRAN, ENV_COMMIT_TRAN, ENV_ROLLBACK_TRAN = 8, 9, 10

# column flags
FLAG_NULLABLE, FLAG_UPDATEABLE_UNKNOWN, FLAG_IDENTITY = 0x0001, 0x0008, 0x0010


def done(token, status, cmd, count):
    return struct.pack("<BHHQ", token, status, cmd, count)


def message(token, number, state, klass, text, server, proc="", line=1):
    body = (struct.pack("<iBB", number, state, klass) + us_varchar(text) + b_varchar(server) +
            b_varchar(proc) + struct.pack("<i", line))
    return struct.pack("<BH", token, len(body)) + body


def envchange(kind, new, old):
    if kind == ENV_COLLATION or kind in (ENV_BEGIN_TRAN, ENV_COMMIT_TRAN, ENV_ROLLBACK_TRAN):
        body = bytes([kind, len(new)]) + new + bytes([len(old)]) + old
    else:
        body = bytes([kind]) + b_varchar(new) + b_varchar(old)
    return struct.pack("<BH", ENVCHANGE, len(body)) + body


def collation_change():
    return envchange(ENV_COLLATION, COLLATION, b"")


def loginack(tds_version, program, version):
    body = (bytes([1]) + struct.pack(">I", tds_version) + b_varchar(program) + bytes(version))
    return struct.pack("<BH", LOGINACK, len(body)) + body


def colmetadata(columns):
    out = bytearray(struct.pack("<BH", COLMETADATA, len(columns)))
    for c in columns:
        flags = FLAG_NULLABLE if c.nullable else 0
        if c.identity:
            flags |= FLAG_IDENTITY
        if c.from_table:
            flags |= FLAG_UPDATEABLE_UNKNOWN
        table = c.table_parts if c.type.name in ("text", "ntext", "image") else None
        out += struct.pack("<IH", 0, flags)
        out += c.type.type_info(c.nullable, table if table is not None else [])
        out += b_varchar(c.name or "")
    return bytes(out)


def no_metadata():
    """COLMETADATA without columns: what precedes the rows of a cursor fetch."""
    return struct.pack("<BH", COLMETADATA, 0xFFFF)


def row(columns, values, nbc):
    """ROW, or NBCROW (null bitmap, then only the values that are not NULL)."""
    if not nbc:
        return bytes([ROW]) + b"".join(c.type.encode(v, c.nullable)
                                       for c, v in zip(columns, values))
    bitmap = bytearray((len(columns) + 7) // 8)
    parts = []
    for k, (c, v) in enumerate(zip(columns, values)):
        if v is None:
            if not c.nullable:
                raise TdsTypeError(515, "NULL in a not-null column")
            bitmap[k // 8] |= 1 << (k % 8)
        else:
            parts.append(c.type.encode(v, c.nullable))
    return bytes([NBCROW]) + bytes(bitmap) + b"".join(parts)


def returnstatus(value):
    return struct.pack("<Bi", RETURNSTATUS, value)


def returnvalue(ordinal, name, tspec, value):
    return (struct.pack("<BH", RETURNVALUE, ordinal) + b_varchar(name) + bytes([0x01]) +
            struct.pack("<IH", 0, FLAG_NULLABLE) + tspec.type_info(True) + tspec.encode(value))
