"""SQL Server functions the translated statements call inside SQLite, and CAST.

SQLite turns an exception in a user function into a bare "user-defined function
raised exception"; the SQL Server error is kept in last_error so the engine can
report it with its real number and text.
"""

import datetime
import decimal
import struct
import threading
import uuid

from tds_types import (DECIMAL_CONTEXT, MAX, TdsTypeError, TypeSpec, format_temporal,
                       parse_temporal, to_bytes,
                       to_decimal, to_float, to_int, to_text, to_uuid)

_state = threading.local()


def take_last_error():
    err = getattr(_state, "error", None)
    _state.error = None
    return err


def _guarded(fn):
    def call(*args):
        try:
            return fn(*args)
        except TdsTypeError as e:
            _state.error = e
            raise
    return call


_INT_LIMITS = {"tinyint": (0, 255), "smallint": (-(2**15), 2**15 - 1),
               "int": (-(2**31), 2**31 - 1), "bigint": (-(2**63), 2**63 - 1)}


def cast_value(value, tspec):
    """CAST(value AS tspec) as SQL Server does it, giving the form the server keeps
    values of that type in (see TypeSpec.sqlite_declaration)."""
    if value is None:
        return None
    n = tspec.name
    if n in _INT_LIMITS:
        v = to_int(value, n)
        lo, hi = _INT_LIMITS[n]
        if not lo <= v <= hi:
            raise TdsTypeError(8115, "Arithmetic overflow error converting expression to data "
                                     "type %s." % n)
        return v
    if n == "bit":
        return 1 if to_int(value, n) else 0
    if n == "float":
        return to_float(value, n)
    if n == "real":
        return struct.unpack("<f", struct.pack("<f", to_float(value, n)))[0]
    if n in ("decimal", "numeric", "money", "smallmoney"):
        scale = tspec.scale if tspec.scale is not None else 4
        d = to_decimal(value, n).quantize(decimal.Decimal(1).scaleb(-scale),
                                          rounding=decimal.ROUND_HALF_UP, context=DECIMAL_CONTEXT)
        if abs(d.scaleb(scale, DECIMAL_CONTEXT)) >= 10 ** tspec.numeric_precision():
            raise TdsTypeError(8115, "Arithmetic overflow error converting expression to data "
                                     "type %s." % n)
        return float(d) if tspec.numeric_precision() <= 15 else str(d)
    if tspec.is_character:
        text = _float_text(value) if isinstance(value, float) else to_text(value)
        if tspec.length not in (None, MAX):
            text = text[:tspec.length]
            if n in ("char", "nchar"):
                text = text.ljust(tspec.length)
        return text
    if tspec.is_binary:
        data = to_bytes(value) if not isinstance(value, int) else value.to_bytes(4, "big",
                                                                                 signed=True)
        if tspec.length not in (None, MAX):
            data = data[-tspec.length:] if isinstance(value, int) else data[:tspec.length]
            if n == "binary":
                data = data.ljust(tspec.length, b"\x00")
        return data
    if n == "uniqueidentifier":
        return str(to_uuid(value)).upper()
    if n in ("date", "time", "datetime", "datetime2", "datetimeoffset", "smalldatetime"):
        days, ticks, offset = parse_temporal(value, n)
        if n == "datetime":
            t300 = (ticks * 300 + 5_000_000) // 10_000_000
            ticks = (t300 * 10_000_000 + 150) // 300
            ticks = (ticks + 5_000) // 10_000 * 10_000
            if ticks >= 86400 * 10_000_000:
                days, ticks = days + 1, ticks - 86400 * 10_000_000
        if n == "smalldatetime":
            minutes = (ticks + 300_000_000) // 600_000_000
            days, minutes = (days + 1, minutes - 1440) if minutes >= 1440 else (days, minutes)
            return format_temporal("datetime2", days, minutes * 600_000_000, None, 0)
        scale = tspec.scale if tspec.scale is not None else 7
        unit = 10 ** (7 - scale)
        ticks = (ticks + unit // 2) // unit * unit
        if ticks >= 86400 * 10_000_000:
            days, ticks = days + 1, ticks - 86400 * 10_000_000
        return format_temporal(n, days, ticks, offset, scale)
    raise TdsTypeError(529, "Explicit conversion to %s is not allowed." % n)


def _float_text(v):
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    return repr(v)


def _now():
    return datetime.datetime.now()


def _getdate():
    now = _now()
    return cast_value(now.strftime("%Y-%m-%d %H:%M:%S.%f"), TypeSpec("datetime"))


def _getutcdate():
    now = datetime.datetime.utcnow()
    return cast_value(now.strftime("%Y-%m-%d %H:%M:%S.%f"), TypeSpec("datetime"))


def _sysdatetime():
    return _now().strftime("%Y-%m-%d %H:%M:%S.%f") + "0"


def _sysdatetimeoffset():
    now = datetime.datetime.now().astimezone()
    off = now.utcoffset().total_seconds() // 60
    sign = "+" if off >= 0 else "-"
    return now.strftime("%Y-%m-%d %H:%M:%S.%f") + "0 %s%02d:%02d" % (
        sign, abs(off) // 60, abs(off) % 60)


def _left(s, n):
    if s is None or n is None:
        return None
    return to_text(s)[:max(0, int(n))]


def _right(s, n):
    if s is None or n is None:
        return None
    n = max(0, int(n))
    return to_text(s)[-n:] if n else ""


def _len(s):
    if s is None:
        return None
    return len(to_text(s).rstrip(" "))


def _datalength(v):
    if v is None:
        return None
    if isinstance(v, bytes):
        return len(v)
    return len(to_text(v))


def _charindex(needle, haystack, start=1):
    if needle is None or haystack is None:
        return None
    return to_text(haystack).lower().find(to_text(needle).lower(), max(0, int(start) - 1)) + 1


def _date_part(part):
    def fn(v):
        if v is None:
            return None
        days, _, _ = parse_temporal(v, "datetime")
        d = datetime.date.fromordinal(days + 1)
        return getattr(d, part)
    return fn


def _cast(value, type_text):
    return cast_value(value, TypeSpec.parse(type_text))


def _try_cast(value, type_text):
    try:
        return cast_value(value, TypeSpec.parse(type_text))
    except TdsTypeError:
        return None


def install(conn):
    """Registers the functions the translator emits on a SQLite connection."""
    funcs = {
        "tds_cast": (2, _cast), "tds_try_cast": (2, _try_cast),
        "tds_getdate": (0, _getdate), "tds_getutcdate": (0, _getutcdate),
        "tds_sysdatetime": (0, _sysdatetime), "tds_sysutcdatetime": (
            0, lambda: datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M:%S.%f") + "0"),
        "tds_sysdatetimeoffset": (0, _sysdatetimeoffset),
        "tds_newid": (0, lambda: str(uuid.uuid4()).upper()),
        "tds_left": (2, _left), "tds_right": (2, _right), "tds_len": (1, _len),
        "tds_datalength": (1, _datalength), "tds_charindex": (-1, _charindex),
        "tds_year": (1, _date_part("year")), "tds_month": (1, _date_part("month")),
        "tds_day": (1, _date_part("day")),
    }
    for name, (nargs, fn) in funcs.items():
        conn.create_function(name, nargs, _guarded(fn))
