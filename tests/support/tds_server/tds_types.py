"""SQL Server data types as the TDS 7.3/7.4 protocol carries them.

A TypeSpec is one SQL Server type with its length, precision or scale
("nvarchar(50)", "decimal(18,2)", "varbinary(max)").  It knows
  * the texts INFORMATION_SCHEMA and sys.columns report for it,
  * its TYPE_INFO bytes for COLMETADATA and RETURNVALUE tokens,
  * how a value (as SQLite hands it over) is written into a ROW token,
  * how a value in an RPC parameter is read back (read_typed_value).

Values arrive from SQLite as int, float, str, bytes or None; dates and times
are ISO texts, decimals are numbers or texts, GUIDs are texts.
"""

import datetime
import decimal
import re
import struct
import uuid

# SQL_Latin1_General_CP1_CI_AS: LCID 1033, ignore case/kana/width, sort id 52
# (code page 1252).  Every character column carries it.
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])
COLLATION_NAME = "SQL_Latin1_General_CP1_CI_AS"
CODEPAGE = "cp1252"

# TDS type tokens.
INT1, BIT, INT2, INT4, INT8 = 0x30, 0x32, 0x34, 0x38, 0x7F
FLT4, FLT8, MONEY, MONEY4, DATETIME, DATETIM4 = 0x3B, 0x3E, 0x3C, 0x7A, 0x3D, 0x3A
INTN, BITN, FLTN, MONEYN, DATETIMN = 0x26, 0x68, 0x6D, 0x6E, 0x6F
GUID, DECIMALN, NUMERICN = 0x24, 0x6A, 0x6C
DATEN, TIMEN, DATETIME2N, DATETIMEOFFSETN = 0x28, 0x29, 0x2A, 0x2B
BIGVARBIN, BIGVARCHR, BIGBINARY, BIGCHAR, NVARCHAR, NCHAR = 0xA5, 0xA7, 0xAD, 0xAF, 0xE7, 0xEF
TEXT, NTEXT, IMAGE = 0x23, 0x63, 0x22
OLD_VARCHAR, OLD_VARBINARY, OLD_CHAR, OLD_BINARY, OLD_DECIMAL, OLD_NUMERIC = (
    0x27, 0x25, 0x2F, 0x2D, 0x37, 0x3F)

PLP_NULL = 0xFFFFFFFFFFFFFFFF
PLP_UNKNOWN_LENGTH = 0xFFFFFFFFFFFFFFFE
MAX = -1  # length of the (max) types

_INT_RANGES = {
    "tinyint": (0, 255, 1),
    "smallint": (-(2**15), 2**15 - 1, 2),
    "int": (-(2**31), 2**31 - 1, 4),
    "bigint": (-(2**63), 2**63 - 1, 8),
}
_CHAR_TYPES = ("char", "varchar", "nchar", "nvarchar", "binary", "varbinary")
_SCALED_TYPES = ("time", "datetime2", "datetimeoffset")
KNOWN_TYPES = set(_INT_RANGES) | set(_CHAR_TYPES) | set(_SCALED_TYPES) | {
    "bit", "decimal", "numeric", "money", "smallmoney", "float", "real", "text",
    "ntext", "image", "date", "datetime", "smalldatetime", "uniqueidentifier"}

# sys.types ids, also what sys.columns.system_type_id reports.
SYSTEM_TYPE_IDS = {
    "image": 34, "text": 35, "uniqueidentifier": 36, "date": 40, "time": 41,
    "datetime2": 42, "datetimeoffset": 43, "tinyint": 48, "smallint": 52, "int": 56,
    "smalldatetime": 58, "real": 59, "money": 60, "datetime": 61, "float": 62,
    "ntext": 99, "bit": 104, "decimal": 106, "numeric": 108, "smallmoney": 122,
    "bigint": 127, "varbinary": 165, "varchar": 167, "binary": 173, "char": 175,
    "nvarchar": 231, "nchar": 239,
}

# Wide enough for decimal(38,s) at any scale; the default context keeps only 28 digits.
DECIMAL_CONTEXT = decimal.Context(prec=80)

_DAY_ZERO = datetime.date(1, 1, 1).toordinal()
_DATETIME_ZERO = datetime.date(1900, 1, 1).toordinal()
_TICKS_PER_SECOND = 10_000_000  # time values are kept in 100 ns ticks


class TdsTypeError(Exception):
    """A value that does not fit its column type.  Carries SQL Server's error."""

    def __init__(self, number, message, state=1, klass=16):
        super().__init__(message)
        self.number = number
        self.message = message
        self.state = state
        self.klass = klass


def conversion_error(type_name, value):
    if type_name in ("date", "time", "datetime", "datetime2", "datetimeoffset", "smalldatetime"):
        return TdsTypeError(241, "Conversion failed when converting date and/or time "
                                 "from character string.")
    if type_name == "uniqueidentifier":
        return TdsTypeError(8169, "Conversion failed when converting from a character "
                                  "string to uniqueidentifier.")
    return TdsTypeError(245, "Conversion failed when converting the value '%s' to data "
                             "type %s." % (value, type_name))


class TypeSpec:
    """One SQL Server type: base name plus length (chars, or MAX) or precision/scale."""

    def __init__(self, name, length=None, precision=None, scale=None):
        self.name = name
        self.length = length
        self.precision = precision
        self.scale = scale

    # ----- construction -----------------------------------------------------
    @staticmethod
    def parse(text):
        """Parses "nvarchar(50)", "decimal(18, 2)", "varchar(max)", "float(24)", "sysname"."""
        m = re.fullmatch(r"\s*\[?([A-Za-z_][A-Za-z0-9_ ]*?)\]?\s*(?:\(\s*([^)]*?)\s*\))?\s*",
                         text)
        if not m:
            raise ValueError("unknown type %r" % text)
        name = re.sub(r"\s+", " ", m.group(1).strip().lower())
        args = [a.strip() for a in m.group(2).split(",")] if m.group(2) else []
        aliases = {"integer": "int", "dec": "decimal", "double precision": "float",
                   "character": "char", "national char": "nchar",
                   "character varying": "varchar", "char varying": "varchar",
                   "national character varying": "nvarchar", "national char varying": "nvarchar",
                   "national character": "nchar", "rowversion": "binary",
                   "timestamp": "binary"}
        if name in ("rowversion", "timestamp"):
            return TypeSpec("binary", 8)
        name = aliases.get(name, name)
        if name == "sysname":
            return TypeSpec("nvarchar", 128)
        if name not in KNOWN_TYPES:
            raise ValueError("unknown type %r" % text)
        if name in _CHAR_TYPES:
            if not args:
                return TypeSpec(name, 1)
            if args[0].lower() == "max":
                if name in ("char", "nchar", "binary"):
                    raise ValueError("%s cannot be (max)" % name)
                return TypeSpec(name, MAX)
            n = int(args[0])
            limit = 4000 if name in ("nchar", "nvarchar") else 8000
            if not 1 <= n <= limit:
                raise ValueError("length %d out of range for %s" % (n, name))
            return TypeSpec(name, n)
        if name in ("decimal", "numeric"):
            p = int(args[0]) if args else 18
            s = int(args[1]) if len(args) > 1 else 0
            if not (1 <= p <= 38 and 0 <= s <= p):
                raise ValueError("bad precision/scale in %r" % text)
            return TypeSpec(name, precision=p, scale=s)
        if name in _SCALED_TYPES:
            s = int(args[0]) if args else 7
            if not 0 <= s <= 7:
                raise ValueError("bad scale in %r" % text)
            return TypeSpec(name, scale=s)
        if name == "float":
            if args and int(args[0]) <= 24:
                return TypeSpec("real")
            return TypeSpec("float")
        if args:
            raise ValueError("type %s takes no arguments" % name)
        return TypeSpec(name)

    def __eq__(self, other):
        return isinstance(other, TypeSpec) and self.sql() == other.sql()

    def __repr__(self):
        return "TypeSpec(%s)" % self.sql()

    def sql(self):
        """The type as written in DDL: "varchar(max)", "decimal(18,2)"."""
        if self.name in _CHAR_TYPES:
            return "%s(%s)" % (self.name, "max" if self.length == MAX else self.length)
        if self.name in ("decimal", "numeric"):
            return "%s(%d,%d)" % (self.name, self.precision, self.scale)
        if self.name in _SCALED_TYPES:
            return "%s(%d)" % (self.name, self.scale)
        return self.name

    # ----- catalogue facts --------------------------------------------------
    @property
    def is_unicode(self):
        return self.name in ("nchar", "nvarchar", "ntext")

    @property
    def is_character(self):
        return self.name in ("char", "varchar", "nchar", "nvarchar", "text", "ntext")

    @property
    def is_binary(self):
        return self.name in ("binary", "varbinary", "image")

    @property
    def is_plp(self):
        return self.name in _CHAR_TYPES and self.length == MAX

    def char_max_length(self):
        """INFORMATION_SCHEMA.COLUMNS.CHARACTER_MAXIMUM_LENGTH."""
        if self.name in _CHAR_TYPES:
            return self.length
        return {"text": 2147483647, "image": 2147483647, "ntext": 1073741823}.get(self.name)

    def char_octet_length(self):
        if self.name in _CHAR_TYPES:
            if self.length == MAX:
                return MAX
            return self.length * (2 if self.is_unicode else 1)
        return {"text": 2147483647, "image": 2147483647, "ntext": 2147483646}.get(self.name)

    def numeric_precision(self):
        if self.name in ("decimal", "numeric"):
            return self.precision
        return {"tinyint": 3, "smallint": 5, "int": 10, "bigint": 19, "money": 19,
                "smallmoney": 10, "float": 53, "real": 24}.get(self.name)

    def numeric_precision_radix(self):
        if self.name in ("float", "real"):
            return 2
        return 10 if self.numeric_precision() is not None else None

    def numeric_scale(self):
        if self.name in ("decimal", "numeric"):
            return self.scale
        if self.name in ("money", "smallmoney"):
            return 4
        if self.name in _INT_RANGES:
            return 0
        return None

    def datetime_precision(self):
        if self.name in _SCALED_TYPES:
            return self.scale
        return {"date": 0, "datetime": 3, "smalldatetime": 0}.get(self.name)

    def max_length(self):
        """sys.columns.max_length: bytes, -1 for (max), 16 for the old large types."""
        if self.name in _CHAR_TYPES:
            return self.char_octet_length()
        if self.name in ("text", "ntext", "image"):
            return 16
        if self.name in ("decimal", "numeric"):
            return _decimal_bytes(self.precision) + 1
        if self.name in _SCALED_TYPES:
            base = {"time": 0, "datetime2": 3, "datetimeoffset": 5}[self.name]
            return base + _time_bytes(self.scale)
        return {"tinyint": 1, "smallint": 2, "int": 4, "bigint": 8, "bit": 1, "money": 8,
                "smallmoney": 4, "float": 8, "real": 4, "date": 3, "datetime": 8,
                "smalldatetime": 4, "uniqueidentifier": 16}[self.name]

    def sys_precision(self):
        """sys.columns.precision (0 for types without one)."""
        p = self.numeric_precision()
        if p is not None:
            return p
        if self.name in _SCALED_TYPES:
            base = {"time": 8, "datetime2": 19, "datetimeoffset": 26}[self.name]
            return base + (self.scale + 1 if self.scale else 0)
        return {"bit": 1, "date": 10, "datetime": 23, "smalldatetime": 16}.get(self.name, 0)

    def sys_scale(self):
        s = self.numeric_scale()
        if s is not None and self.name not in _INT_RANGES:
            return s
        if self.name in _SCALED_TYPES:
            return self.scale
        return 3 if self.name == "datetime" else 0

    def character_set_name(self):
        if self.name in ("char", "varchar", "text"):
            return "iso_1"
        if self.is_unicode:
            return "UNICODE"
        return None

    def sqlite_declaration(self):
        """Storage affinity of the SQLite column that holds values of this type."""
        if self.name in _INT_RANGES or self.name == "bit":
            return "INTEGER"
        if self.name in ("float", "real"):
            return "REAL"
        if self.name in ("decimal", "numeric", "money", "smallmoney"):
            # REAL keeps 15 significant digits; wider values stay exact as text.
            return "NUMERIC" if self.numeric_precision() <= 15 else "TEXT"
        if self.is_binary:
            return "BLOB"
        return "TEXT"

    # ----- wire format ------------------------------------------------------
    def wire_token(self, nullable):
        """The TDS type token; not-null columns of fixed size use the fixed forms."""
        n = self.name
        if not nullable:
            fixed = {"tinyint": INT1, "smallint": INT2, "int": INT4, "bigint": INT8,
                     "bit": BIT, "float": FLT8, "real": FLT4, "money": MONEY,
                     "smallmoney": MONEY4, "datetime": DATETIME, "smalldatetime": DATETIM4}
            if n in fixed:
                return fixed[n]
        return {"tinyint": INTN, "smallint": INTN, "int": INTN, "bigint": INTN, "bit": BITN,
                "float": FLTN, "real": FLTN, "money": MONEYN, "smallmoney": MONEYN,
                "datetime": DATETIMN, "smalldatetime": DATETIMN, "decimal": DECIMALN,
                "numeric": NUMERICN, "uniqueidentifier": GUID, "date": DATEN, "time": TIMEN,
                "datetime2": DATETIME2N, "datetimeoffset": DATETIMEOFFSETN,
                "char": BIGCHAR, "varchar": BIGVARCHR, "nchar": NCHAR, "nvarchar": NVARCHAR,
                "binary": BIGBINARY, "varbinary": BIGVARBIN, "text": TEXT, "ntext": NTEXT,
                "image": IMAGE}[n]

    def type_info(self, nullable, table_parts=None):
        """TYPE_INFO: token plus length/precision/scale/collation.  Text, ntext and
        image columns of COLMETADATA also carry the table name (table_parts);
        RETURNVALUE tokens pass table_parts=None to leave it out."""
        tok = self.wire_token(nullable)
        out = bytearray([tok])
        n = self.name
        if tok in (INTN, BITN, FLTN, MONEYN, DATETIMN, GUID):
            out.append(self.max_length())
        elif tok in (DECIMALN, NUMERICN):
            out += bytes([_decimal_bytes(self.precision) + 1, self.precision, self.scale])
        elif tok in (TIMEN, DATETIME2N, DATETIMEOFFSETN):
            out.append(self.scale)
        elif tok in (BIGCHAR, BIGVARCHR, NCHAR, NVARCHAR, BIGBINARY, BIGVARBIN):
            out += struct.pack("<H", 0xFFFF if self.length == MAX else self.char_octet_length())
            if self.is_character:
                out += COLLATION
        elif tok in (TEXT, NTEXT, IMAGE):
            out += struct.pack("<i", 2147483646 if n == "ntext" else 2147483647)
            if self.is_character:
                out += COLLATION
            if table_parts is not None:
                out.append(len(table_parts))
                for part in table_parts:
                    out += us_varchar(part)
        return bytes(out)

    def encode(self, value, nullable=True):
        """The value as it follows TYPE_INFO in a ROW token; None is NULL."""
        tok = self.wire_token(nullable)
        n = self.name
        if value is None:
            if not nullable:
                raise TdsTypeError(515, "Cannot insert the value NULL into a not-null column.")
            if tok in (BIGCHAR, BIGVARCHR, NCHAR, NVARCHAR, BIGBINARY, BIGVARBIN):
                return struct.pack("<Q", PLP_NULL) if self.is_plp else b"\xff\xff"
            return b"\x00"  # length 0: NULL for the BYTELEN types and the text pointer
        if n in _INT_RANGES:
            lo, hi, size = _INT_RANGES[n]
            v = to_int(value, n)
            if not lo <= v <= hi:
                raise TdsTypeError(8115, "Arithmetic overflow error converting expression "
                                         "to data type %s." % n)
            data = v.to_bytes(size, "little", signed=(n != "tinyint"))
        elif n == "bit":
            data = bytes([1 if to_int(value, n) else 0])
        elif n in ("float", "real"):
            data = struct.pack("<d" if n == "float" else "<f", to_float(value, n))
        elif n in ("money", "smallmoney"):
            units = int(to_decimal(value, n).scaleb(4, DECIMAL_CONTEXT).to_integral_value(
                decimal.ROUND_HALF_UP, DECIMAL_CONTEXT))
            if n == "money":
                if not -(2**63) <= units < 2**63:
                    raise TdsTypeError(8115, "Arithmetic overflow error converting expression "
                                             "to data type money.")
                data = struct.pack("<iI", units >> 32, units & 0xFFFFFFFF)
            else:
                if not -(2**31) <= units < 2**31:
                    raise TdsTypeError(8115, "Arithmetic overflow error converting expression "
                                             "to data type smallmoney.")
                data = struct.pack("<i", units)
        elif n in ("decimal", "numeric"):
            d = to_decimal(value, n)
            units = int(d.scaleb(self.scale, DECIMAL_CONTEXT).to_integral_value(
                decimal.ROUND_HALF_UP, DECIMAL_CONTEXT))
            if abs(units) >= 10 ** self.precision:
                raise TdsTypeError(8115, "Arithmetic overflow error converting %s to data "
                                         "type %s." % (type(value).__name__, self.sql()))
            size = _decimal_bytes(self.precision)
            data = bytes([1 if units >= 0 else 0]) + abs(units).to_bytes(size, "little")
        elif n == "uniqueidentifier":
            data = to_uuid(value).bytes_le
        elif n == "date":
            days, _, _ = parse_temporal(value, n)
            data = _date_bytes(days)
        elif n == "time":
            _, ticks, _ = parse_temporal(value, n)
            data = _scaled_time_bytes(ticks, self.scale)[0]
        elif n == "datetime2":
            days, ticks, _ = parse_temporal(value, n)
            tb, carry = _scaled_time_bytes(ticks, self.scale)
            data = tb + _date_bytes(days + carry)
        elif n == "datetimeoffset":
            days, ticks, offset = parse_temporal(value, n)
            # The wire carries UTC plus the offset in minutes.
            minute = 60 * _TICKS_PER_SECOND
            total = days * 1440 * minute + ticks - (offset or 0) * minute
            days, ticks = divmod(total, 86400 * _TICKS_PER_SECOND)
            tb, carry = _scaled_time_bytes(ticks, self.scale)
            data = tb + _date_bytes(days + carry) + struct.pack("<h", offset or 0)
        elif n == "datetime":
            days, ticks, _ = parse_temporal(value, n)
            # 1/300 second units; rounding to the next day moves the day on.
            t300 = (ticks * 300 + _TICKS_PER_SECOND // 2) // _TICKS_PER_SECOND
            d = days + _DAY_ZERO - _DATETIME_ZERO
            if t300 >= 300 * 86400:
                d, t300 = d + 1, t300 - 300 * 86400
            if not -53690 <= d <= 2958463:
                raise TdsTypeError(242, "The conversion of a varchar data type to a datetime "
                                        "data type resulted in an out-of-range value.")
            data = struct.pack("<iI", d, t300)
        elif n == "smalldatetime":
            days, ticks, _ = parse_temporal(value, n)
            minutes = (ticks + 30 * _TICKS_PER_SECOND) // (60 * _TICKS_PER_SECOND)
            d = days + _DAY_ZERO - _DATETIME_ZERO
            if minutes >= 1440:
                d, minutes = d + 1, minutes - 1440
            if not 0 <= d <= 65535:
                raise TdsTypeError(242, "The conversion of a varchar data type to a "
                                        "smalldatetime data type resulted in an out-of-range "
                                        "value.")
            data = struct.pack("<HH", d, minutes)
        elif self.is_character or self.is_binary:
            data = self.value_bytes(value)
            if tok in (TEXT, NTEXT, IMAGE):
                # text pointer (16 bytes), timestamp (8 bytes), then the data
                return (b"\x10" + b"\x00" * 16 + b"\x00" * 8 +
                        struct.pack("<i", len(data)) + data)
            if self.is_plp:
                return plp(data)
            return struct.pack("<H", len(data)) + data
        else:
            raise TdsTypeError(50000, "type %s cannot be sent" % n)
        if tok in (INT1, INT2, INT4, INT8, BIT, FLT4, FLT8, MONEY, MONEY4, DATETIME, DATETIM4):
            return data
        return bytes([len(data)]) + data

    def value_bytes(self, value):
        """The bytes of a character or binary value, fixed-length types padded."""
        if self.is_binary:
            data = to_bytes(value)
            if self.name == "binary":
                data = data.ljust(self.length, b"\x00")
        else:
            text = to_text(value)
            if self.name in ("char", "nchar") and len(text) < self.length:
                text = text.ljust(self.length)
            data = text.encode("utf-16-le") if self.is_unicode else text.encode(
                CODEPAGE, errors="replace")
        if self.length not in (None, MAX) and len(data) > self.char_octet_length():
            raise TdsTypeError(8152, "String or binary data would be truncated.")
        return data


def plp(data):
    """Partially length-prefixed form of a (max) value: total, chunks, terminator."""
    out = bytearray(struct.pack("<Q", len(data)))
    for i in range(0, len(data), 8000):
        chunk = data[i:i + 8000]
        out += struct.pack("<I", len(chunk)) + chunk
    out += b"\x00\x00\x00\x00"
    return bytes(out)


def b_varchar(text):
    data = text.encode("utf-16-le")
    return bytes([len(data) // 2]) + data


def us_varchar(text):
    data = text.encode("utf-16-le")
    return struct.pack("<H", len(data) // 2) + data


def _decimal_bytes(precision):
    return 4 if precision <= 9 else 8 if precision <= 19 else 12 if precision <= 28 else 16


def _time_bytes(scale):
    return 3 if scale <= 2 else 4 if scale <= 4 else 5


def _date_bytes(days):
    if not 0 <= days < 3652059:
        raise TdsTypeError(242, "The conversion of a varchar data type to a date data type "
                                "resulted in an out-of-range value.")
    return days.to_bytes(3, "little")


def _scaled_time_bytes(ticks, scale):
    """Ticks (100 ns) rounded to the scale; returns the bytes and a day carry."""
    unit = 10 ** (7 - scale)
    v = (ticks + unit // 2) // unit
    carry = 0
    per_day = 86400 * 10 ** scale
    if v >= per_day:
        v, carry = v - per_day, 1
    return v.to_bytes(_time_bytes(scale), "little"), carry


# ----- value conversion -----------------------------------------------------

def to_int(value, type_name):
    if isinstance(value, bool):
        return int(value)
    if isinstance(value, int):
        return value
    if isinstance(value, float):
        if value != value or value in (float("inf"), float("-inf")):
            raise conversion_error(type_name, value)
        return int(value)  # SQL Server truncates towards zero
    if isinstance(value, str):
        text = value.strip()
        if re.fullmatch(r"[+-]?\d+", text):
            return int(text)
        if type_name == "bit" and text.lower() in ("true", "false"):
            return 1 if text.lower() == "true" else 0
    raise conversion_error(type_name, value)


def to_float(value, type_name):
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return float(value)
    if isinstance(value, str):
        try:
            return float(value.strip())
        except ValueError:
            pass
    raise conversion_error(type_name, value)


def to_decimal(value, type_name):
    if isinstance(value, decimal.Decimal):
        return value
    if isinstance(value, bool):
        return decimal.Decimal(int(value))
    if isinstance(value, int):
        return decimal.Decimal(value)
    if isinstance(value, float):
        return decimal.Decimal(repr(value))
    if isinstance(value, str):
        try:
            return decimal.Decimal(value.strip())
        except decimal.InvalidOperation:
            pass
    raise conversion_error(type_name, value)


def to_uuid(value):
    if isinstance(value, bytes) and len(value) == 16:
        return uuid.UUID(bytes_le=value)
    try:
        return uuid.UUID(str(value).strip().strip("{}"))
    except ValueError:
        raise conversion_error("uniqueidentifier", value) from None


def to_text(value):
    if isinstance(value, str):
        return value
    if isinstance(value, bytes):
        return value.decode(CODEPAGE, errors="replace")
    if isinstance(value, float):
        return repr(value)
    return str(value)


def to_bytes(value):
    if isinstance(value, (bytes, bytearray, memoryview)):
        return bytes(value)
    if isinstance(value, str):
        if re.fullmatch(r"0[xX][0-9a-fA-F]*", value):
            return bytes.fromhex(value[2:] if len(value) % 2 == 0 else "0" + value[2:])
        return value.encode(CODEPAGE, errors="replace")
    if isinstance(value, int):
        return value.to_bytes(max(1, (value.bit_length() + 7) // 8), "big", signed=False)
    raise conversion_error("varbinary", value)


_TEMPORAL = re.compile(
    r"\s*(?:(\d{4})-(\d{1,2})-(\d{1,2}))?"
    r"(?:(?:[T ]|^|\s*)(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?"
    r"\s*(?:(Z)|([+-])(\d{2}):?(\d{2}))?\s*")


def parse_temporal(value, type_name):
    """Reads an ISO text into (days since 0001-01-01, 100 ns ticks since midnight,
    offset minutes or None).  Missing parts are zero (SQL Server's 1900-01-01 for a
    time-only datetime)."""
    if isinstance(value, datetime.datetime):
        value = value.isoformat(sep=" ")
    elif isinstance(value, (datetime.date, datetime.time)):
        value = value.isoformat()
    if not isinstance(value, str):
        raise conversion_error(type_name, value)
    m = _TEMPORAL.fullmatch(value)
    if not m or (m.group(1) is None and m.group(4) is None):
        raise conversion_error(type_name, value)
    y, mo, d, hh, mi, ss, frac, z, sign, oh, om = m.groups()
    try:
        if y is not None:
            days = datetime.date(int(y), int(mo), int(d)).toordinal() - _DAY_ZERO
        else:
            days = _DATETIME_ZERO - _DAY_ZERO
    except ValueError:
        raise conversion_error(type_name, value) from None
    ticks = 0
    if hh is not None:
        h, mnt, sec = int(hh), int(mi), int(ss or 0)
        if h > 23 or mnt > 59 or sec > 59:
            raise conversion_error(type_name, value)
        ticks = ((h * 60 + mnt) * 60 + sec) * _TICKS_PER_SECOND
        if frac:
            ticks += int(frac[:7].ljust(7, "0"))
    offset = None
    if z:
        offset = 0
    elif sign:
        offset = (int(oh) * 60 + int(om)) * (1 if sign == "+" else -1)
    return days, ticks, offset


def format_temporal(type_name, days, ticks, offset, scale=7):
    """ISO text of a temporal value, the form the server stores and echoes."""
    text = ""
    if type_name != "time":
        text = (datetime.date.fromordinal(days + _DAY_ZERO)).isoformat()
    if type_name != "date":
        secs, rest = divmod(ticks, _TICKS_PER_SECOND)
        h, r = divmod(secs, 3600)
        m, s = divmod(r, 60)
        t = "%02d:%02d:%02d" % (h, m, s)
        if type_name == "datetime":
            t += ".%03d" % (rest // 10_000)
        elif scale:
            t += "." + ("%07d" % rest)[:scale]
        text = (text + " " + t) if text else t
    if type_name == "datetimeoffset":
        o = offset or 0
        text += " %s%02d:%02d" % ("+" if o >= 0 else "-", abs(o) // 60, abs(o) % 60)
    return text


# ----- reading typed values (RPC parameters) ---------------------------------

class Reader:
    """Cursor over a bytes buffer for the request parsers."""

    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("truncated message")
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def b_varchar(self):
        n = self.u8()
        return self.take(2 * n).decode("utf-16-le")

    def us_varchar(self):
        n = self.u16()
        return self.take(2 * n).decode("utf-16-le")

    def at_end(self):
        return self.pos >= len(self.data)


def read_type_info(r):
    """Parses TYPE_INFO of an RPC parameter; returns (token, TypeSpec, length byte count)."""
    tok = r.u8()
    fixed = {INT1: "tinyint", INT2: "smallint", INT4: "int", INT8: "bigint", BIT: "bit",
             FLT4: "real", FLT8: "float", MONEY: "money", MONEY4: "smallmoney",
             DATETIME: "datetime", DATETIM4: "smalldatetime"}
    if tok in fixed:
        return tok, TypeSpec.parse(fixed[tok]), None
    if tok in (INTN, BITN, FLTN, MONEYN, DATETIMN, GUID):
        size = r.u8()
        name = {INTN: {1: "tinyint", 2: "smallint", 4: "int", 8: "bigint"},
                BITN: {1: "bit"}, FLTN: {4: "real", 8: "float"},
                MONEYN: {4: "smallmoney", 8: "money"},
                DATETIMN: {4: "smalldatetime", 8: "datetime"},
                GUID: {16: "uniqueidentifier"}}[tok].get(size)
        if name is None:
            raise ValueError("bad length %d for type 0x%02x" % (size, tok))
        return tok, TypeSpec.parse(name), size
    if tok in (DECIMALN, NUMERICN, OLD_DECIMAL, OLD_NUMERIC):
        size, p, s = r.u8(), r.u8(), r.u8()
        return tok, TypeSpec("numeric" if tok in (NUMERICN, OLD_NUMERIC) else "decimal",
                             precision=p, scale=s), size
    if tok == DATEN:
        return tok, TypeSpec("date"), None
    if tok in (TIMEN, DATETIME2N, DATETIMEOFFSETN):
        scale = r.u8()
        return tok, TypeSpec({TIMEN: "time", DATETIME2N: "datetime2",
                              DATETIMEOFFSETN: "datetimeoffset"}[tok], scale=scale), None
    if tok in (BIGCHAR, BIGVARCHR, NCHAR, NVARCHAR, BIGBINARY, BIGVARBIN):
        size = r.u16()
        name = {BIGCHAR: "char", BIGVARCHR: "varchar", NCHAR: "nchar", NVARCHAR: "nvarchar",
                BIGBINARY: "binary", BIGVARBIN: "varbinary"}[tok]
        if tok in (BIGCHAR, BIGVARCHR, NCHAR, NVARCHAR):
            r.take(5)  # collation
        if size == 0xFFFF:
            length = MAX
        else:
            length = size // 2 if tok in (NCHAR, NVARCHAR) else size
        return tok, TypeSpec(name, max(length, 1) if length != MAX else MAX), size
    if tok in (OLD_VARCHAR, OLD_CHAR, OLD_VARBINARY, OLD_BINARY):
        size = r.u8()
        name = {OLD_VARCHAR: "varchar", OLD_CHAR: "char", OLD_VARBINARY: "varbinary",
                OLD_BINARY: "binary"}[tok]
        return tok, TypeSpec(name, max(size, 1)), size
    if tok in (TEXT, NTEXT, IMAGE):
        r.u32()
        if tok != IMAGE:
            r.take(5)
        return tok, TypeSpec({TEXT: "text", NTEXT: "ntext", IMAGE: "image"}[tok]), None
    raise ValueError("unsupported parameter type 0x%02x" % tok)


def read_typed_value(r, tok, tspec):
    """Reads one RPC parameter value; returns a Python value fit for SQLite binding
    (int, float, str, bytes) or None."""
    n = tspec.name
    if tok in (INT1, INT2, INT4, INT8, BIT, FLT4, FLT8, MONEY, MONEY4, DATETIME, DATETIM4):
        size = {INT1: 1, INT2: 2, INT4: 4, INT8: 8, BIT: 1, FLT4: 4, FLT8: 8, MONEY: 8,
                MONEY4: 4, DATETIME: 8, DATETIM4: 4}[tok]
        return _decode_fixed(n, r.take(size), tspec)
    if tok in (BIGCHAR, BIGVARCHR, NCHAR, NVARCHAR, BIGBINARY, BIGVARBIN):
        if tspec.length == MAX:
            total = r.u64()
            if total == PLP_NULL:
                return None
            data = bytearray()
            while True:
                chunk = r.u32()
                if chunk == 0:
                    break
                data += r.take(chunk)
            data = bytes(data)
        else:
            size = r.u16()
            if size == 0xFFFF:
                return None
            data = r.take(size)
        return _decode_chars(tspec, data)
    if tok in (OLD_VARCHAR, OLD_CHAR, OLD_VARBINARY, OLD_BINARY):
        size = r.u8()
        if size == 0xFF:
            return None
        return _decode_chars(tspec, r.take(size))
    if tok in (TEXT, NTEXT, IMAGE):
        size = r.i32()
        if size < 0:
            return None
        return _decode_chars(tspec, r.take(size))
    size = r.u8()
    if size == 0:
        return None
    data = r.take(size)
    if n in ("decimal", "numeric"):
        units = int.from_bytes(data[1:], "little")
        d = decimal.Decimal(units if data[0] == 1 else -units).scaleb(-tspec.scale, DECIMAL_CONTEXT)
        return str(d)
    if n == "uniqueidentifier":
        return str(uuid.UUID(bytes_le=data)).upper()
    if n == "date":
        return format_temporal("date", int.from_bytes(data, "little"), 0, None)
    if n in ("time", "datetime2", "datetimeoffset"):
        tlen = _time_bytes(tspec.scale)
        ticks = int.from_bytes(data[:tlen], "little") * 10 ** (7 - tspec.scale)
        if n == "time":
            return format_temporal("time", 0, ticks, None, tspec.scale)
        days = int.from_bytes(data[tlen:tlen + 3], "little")
        if n == "datetime2":
            return format_temporal("datetime2", days, ticks, None, tspec.scale)
        offset = struct.unpack("<h", data[tlen + 3:tlen + 5])[0]
        total = days * 86400 * _TICKS_PER_SECOND + ticks + offset * 60 * _TICKS_PER_SECOND
        days, ticks = divmod(total, 86400 * _TICKS_PER_SECOND)
        return format_temporal("datetimeoffset", days, ticks, offset, tspec.scale)
    return _decode_fixed(n, data, tspec)


def _decode_fixed(n, data, tspec):
    if n in ("tinyint", "smallint", "int", "bigint"):
        return int.from_bytes(data, "little", signed=(n != "tinyint"))
    if n == "bit":
        return 1 if data[0] else 0
    if n == "float":
        return struct.unpack("<d", data)[0]
    if n == "real":
        return struct.unpack("<f", data)[0]
    if n == "money":
        hi, lo = struct.unpack("<iI", data)
        return str(decimal.Decimal((hi << 32) | lo).scaleb(-4, DECIMAL_CONTEXT))
    if n == "smallmoney":
        return str(decimal.Decimal(struct.unpack("<i", data)[0]).scaleb(-4, DECIMAL_CONTEXT))
    if n == "datetime":
        d, t300 = struct.unpack("<iI", data)
        ticks = (t300 * _TICKS_PER_SECOND + 150) // 300
        return format_temporal("datetime", d + _DATETIME_ZERO - _DAY_ZERO, ticks, None)
    if n == "smalldatetime":
        d, minutes = struct.unpack("<HH", data)
        return format_temporal("datetime2", d + _DATETIME_ZERO - _DAY_ZERO,
                               minutes * 60 * _TICKS_PER_SECOND, None, 0)
    raise ValueError("cannot decode %s" % n)


def _decode_chars(tspec, data):
    if tspec.is_binary:
        return bytes(data)
    if tspec.is_unicode:
        return data.decode("utf-16-le")
    return data.decode(CODEPAGE, errors="replace")


def describe_value_type(value):
    """The type SQL Server would give an untyped value (expressions the server
    cannot type from the catalogue)."""
    if isinstance(value, bool):
        return TypeSpec("bit")
    if isinstance(value, int):
        return TypeSpec("int") if -(2**31) <= value < 2**31 else TypeSpec("bigint")
    if isinstance(value, float):
        return TypeSpec("float")
    if isinstance(value, (bytes, bytearray)):
        return TypeSpec("varbinary", MAX if len(value) > 8000 else max(1, len(value)))
    if isinstance(value, str):
        return TypeSpec("nvarchar", MAX if len(value) > 4000 else max(1, len(value)))
    return None
