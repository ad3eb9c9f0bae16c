"""Runs T-SQL batches against the catalogue and reports what SQL Server would send.

The engine knows nothing of the wire: it calls a sink (see ResponseSink in
tds_session.py) with result sets, DONE counts, errors and infos.  Statements run
one after another; an error ends the batch except for the statement-level ones SQL
Server continues after (constraint violations, RAISERROR).
"""

import sqlite3

import sql_functions
from catalog import CatalogError, Index, parse_create_table
from tds_types import MAX, TdsTypeError, TypeSpec, describe_value_type, to_text
from tsql_describe import Describer, ResultColumn, SELECT_LIST_END, _find_depth0
from tsql_text import (SqlSyntaxError, Token, matching_paren, read_name_chain, split_statements,
                       split_top)
from tsql_translate import Translator, UnsupportedStatement, _type_text

CMD_SELECT, CMD_INSERT, CMD_DELETE, CMD_UPDATE = 0xC1, 0xC3, 0xC4, 0xC5
CMD_NONE = 0x00

_CHUNK = 500  # rows fetched from SQLite at a time

# Errors after which SQL Server goes on with the next statement of the batch.
STATEMENT_LEVEL_ERRORS = {515, 2627, 2601, 8152, 50000}


class SessionState:
    """What a batch may read or change of its connection."""

    def __init__(self, spid, user, database, host="", app=""):
        self.spid = spid
        self.user = user
        self.database = database
        self.host = host
        self.app = app
        self.rowcount = 0
        self.last_error = 0
        self.identity = None
        self.nocount = False


class Variable:
    def __init__(self, tspec, value=None):
        self.tspec = tspec
        self.value = value


class BatchRunner:
    def __init__(self, catalog, session, sink, variables=None):
        self.catalog = catalog
        self.session = session
        self.sink = sink
        self.vars = dict(variables or {})  # lower-case name without "@" -> Variable

    # ----- entry ------------------------------------------------------------
    def run(self, text):
        """Runs every statement of the batch; False when an error ended it."""
        for piece, number, state, klass, message in self.catalog.failing_statements:
            if piece in text:
                self._error(number, state, klass, message, 1)
                return False
        try:
            statements = split_statements(text)
        except SqlSyntaxError as e:
            self._error(102, 1, 15, e.args[0], 1)
            return False
        for st in statements:
            if self.sink.cancelled:
                return False
            if not self._run_statement(st):
                return False
        return True

    def _run_statement(self, st):
        self._statement = st
        try:
            return self._dispatch(st) is not False
        except (CatalogError, TdsTypeError) as e:
            self._error(e.number, e.state, e.klass, e.message, st.line)
            return e.number in STATEMENT_LEVEL_ERRORS and e.number != 50000
        except SqlSyntaxError as e:
            self._error(102, 1, 15, e.args[0], st.line)
        except UnsupportedStatement as e:
            self._error(50000, 1, 16, "The test server does not support %s." % e.args[0],
                        st.line)
        except sqlite3.Error as e:
            number, state, klass, message = self._sqlite_error(e)
            self._error(number, state, klass, message, st.line)
            return number in STATEMENT_LEVEL_ERRORS and number != 50000
        return False

    def _error(self, number, state, klass, message, line):
        self.session.last_error = number
        self.sink.error(number, state, klass, message, line)

    def _sqlite_error(self, e):
        udf = sql_functions.take_last_error()
        if udf is not None:
            return udf.number, udf.state, udf.klass, udf.message
        text = str(e)
        if text.startswith("no such table: ") or text.startswith("unknown database "):
            name = text.split(": ", 1)[-1] if ": " in text else text.split(" ", 2)[-1]
            return 208, 1, 16, "Invalid object name '%s'." % name
        if text.startswith("no such column: "):
            name = text[len("no such column: "):]
            if "." in name:
                return 4104, 1, 16, "The multi-part identifier \"%s\" could not be bound." % name
            return 207, 1, 16, "Invalid column name '%s'." % name
        if text.startswith("ambiguous column name: "):
            return 209, 1, 16, "Ambiguous column name '%s'." % text.split(": ", 1)[1]
        if text.startswith("near \"") and text.endswith("\": syntax error"):
            return 102, 1, 15, "Incorrect syntax near '%s'." % text[6:-15]
        if text == "incomplete input":
            return 102, 1, 15, "Incorrect syntax near the end of the statement."
        if text.startswith("You did not supply a value for binding parameter"):
            name = text.rstrip(".").rsplit(" ", 1)[-1].lstrip(":@")
            return 137, 2, 15, "Must declare the scalar variable \"@%s\"." % name
        if text.startswith("NOT NULL constraint failed: "):
            column = text.rsplit(".", 1)[-1]
            return 515, 2, 16, ("Cannot insert the value NULL into column '%s'; column does "
                                "not allow nulls. INSERT fails." % column)
        if text.startswith("UNIQUE constraint failed: "):
            table = text.split(": ", 1)[1].split(".", 1)[0]
            for obj in self.catalog.objects.values():
                if obj.name == table and obj.kind == "U":
                    key = next((ix.name for ix in obj.indexes if ix.primary_key), "PK_" + table)
                    return 2627, 1, 14, ("Violation of PRIMARY KEY constraint '%s'. Cannot insert "
                                         "duplicate key in object '%s.%s'." % (
                                             key, obj.schema, obj.name))
            return 2627, 1, 14, "Violation of PRIMARY KEY constraint. Cannot insert duplicate key."
        return 50000, 1, 16, "SQLite: " + text

    # ----- dispatch -----------------------------------------------------------
    def _dispatch(self, st):
        toks = st.tokens
        first = st.first
        if first == "select":
            if self._is_assignment_select(toks):
                return self._assignment_select(toks)
            if _find_depth0(toks, 1, len(toks), {"into"}) < len(toks):
                raise UnsupportedStatement("SELECT ... INTO")
            return self._query(toks)
        if first == "with":
            return self._query(toks)
        if first == "declare":
            return self._declare(toks)
        if first == "set":
            return self._set(toks)
        if first in ("insert", "update", "delete", "truncate"):
            return self._modify(toks, first)
        if first == "print":
            value = self._evaluate(toks, 1, len(toks))
            self.sink.info(0, 1, 0, "" if value is None else to_text(value), st.line)
            return None
        if first == "raiserror":
            return self._raiserror(toks, st.line)
        if first == "throw":
            parts = split_top(toks, 1, len(toks))
            if len(parts) != 3:
                raise SqlSyntaxError("throw")
            number, message, state = (self._evaluate(toks, s, e) for s, e in parts)
            raise CatalogError(int(number), to_text(message), int(state), 16)
        if first == "use":
            return self._use(toks)
        if first in ("exec", "execute") or st.first.startswith("sp_"):
            return self._exec(toks, 1 if first in ("exec", "execute") else 0)
        if first == "create":
            return self._create(toks)
        if first == "drop":
            return self._drop(toks)
        if first in ("begin", "commit", "rollback", "save"):
            if len(toks) > 1 and not toks[1].is_word("tran", "transaction", "work"):
                raise UnsupportedStatement("control-of-flow blocks")
            return None
        raise UnsupportedStatement("the statement %s" % (toks[0].text.upper()))

    # ----- queries ----------------------------------------------------------
    def _params(self, tr):
        params = {name: v.value for name, v in self.vars.items()}
        for name in tr.sysvars:
            params["__sys_" + name] = self._sysvar(name)
        for name in tr.variables:
            if name not in self.vars:
                raise CatalogError(137, "Must declare the scalar variable \"@%s\"." % name, 2, 15)
        return params

    def _sysvar(self, name):
        s = self.session
        values = {
            "version": self.catalog.version, "servername": self.catalog.server_name,
            "servicename": "MSSQLSERVER", "language": "us_english", "spid": s.spid,
            "rowcount": s.rowcount, "identity": s.identity, "trancount": 0,
            "error": s.last_error, "max_precision": 38, "microsoftversion": 0x0F0007D0,
            "datefirst": 7, "textsize": 2147483647, "options": 5176, "fetch_status": -1,
            "procid": 0, "langid": 0, "nestlevel": 0, "lock_timeout": -1,
            "db_name": s.database, "user_name": s.user, "host_name": s.host,
            "app_name": s.app, "schema_name": "dbo",
        }
        if name not in values:
            raise CatalogError(137, "Must declare the scalar variable \"@@%s\"." % name, 1, 15)
        return values[name]

    def _describer(self):
        return Describer(self.catalog, {k: v.tspec for k, v in self.vars.items()})

    def _query(self, toks):
        tr = Translator(self.catalog, toks).translate()
        params = self._params(tr)
        try:
            described = self._describer().describe_statement(toks)
        except Exception:  # typing is best effort; values decide what it misses
            described = None
        lock = self.catalog.lock
        with lock:
            cur = self.catalog.conn.execute(tr.sql, params)
            names = [d[0] for d in cur.description] if cur.description else []
            typed = described is not None and len(described) == len(names) and all(
                c.type is not None for c in described)
            # Fully typed results stream in chunks; the others are typed from all values.
            first = cur.fetchmany(_CHUNK) if typed else cur.fetchall()
        columns = finish_columns(described, names, first)

        def rows():
            yield from first
            while typed:
                with lock:
                    chunk = cur.fetchmany(_CHUNK)
                if not chunk:
                    return
                yield from chunk

        try:
            sent = self.sink.result(columns, rows())
        finally:
            with lock:
                cur.close()
        if sent is None:
            return False  # the sink reported an error, or the client cancelled
        self.session.rowcount = sent
        self.sink.done(CMD_SELECT, sent, not self.session.nocount)
        return True

    def _evaluate(self, toks, start, end):
        """Value of a scalar expression (first column of the first row)."""
        if start >= end:
            raise SqlSyntaxError(toks[start - 1].text)
        tr = Translator(self.catalog, toks).translate(start, end)
        params = self._params(tr)
        with self.catalog.lock:
            row = self.catalog.conn.execute("SELECT " + tr.sql, params).fetchone()
        return row[0] if row else None

    def _is_assignment_select(self, toks):
        i = 1
        while i < len(toks) and toks[i].is_word("distinct", "all"):
            i += 1
        if i < len(toks) and toks[i].is_word("top"):
            return False
        return i + 1 < len(toks) and toks[i].kind == "var" and toks[i + 1].is_op("=")

    def _assignment_select(self, toks):
        list_end = _find_depth0(toks, 1, len(toks), SELECT_LIST_END)
        targets, new_tokens = [], [toks[0]]
        for s, e in split_top(toks, 1, list_end):
            if e - s < 3 or toks[s].kind != "var" or not toks[s + 1].is_op("="):
                raise CatalogError(141, "A SELECT statement that assigns a value to a variable "
                                        "must not be combined with data-retrieval operations.",
                                   1, 15)
            name = toks[s].value.lower()
            if name not in self.vars:
                raise CatalogError(137, "Must declare the scalar variable \"@%s\"." % toks[
                    s].value, 2, 15)
            targets.append(name)
            if len(new_tokens) > 1:
                new_tokens.append(Token("op", ",", ",", 0, 0))
            new_tokens.extend(toks[s + 2:e])
        new_tokens.extend(toks[list_end:])
        tr = Translator(self.catalog, new_tokens).translate()
        params = self._params(tr)
        with self.catalog.lock:
            rows = self.catalog.conn.execute(tr.sql, params).fetchall()
        if rows:
            for name, value in zip(targets, rows[-1]):
                var = self.vars[name]
                var.value = sql_functions.cast_value(value, var.tspec)
        self.session.rowcount = len(rows)

    # ----- variables --------------------------------------------------------
    def _declare(self, toks):
        for s, e in split_top(toks, 1, len(toks)):
            if s >= e or toks[s].kind != "var":
                raise SqlSyntaxError(toks[s].text if s < e else "declare")
            name = toks[s].value.lower()
            k = s + 1
            if k < e and toks[k].is_word("as"):
                k += 1
            eq = k
            depth = 0
            while eq < e and not (depth == 0 and toks[eq].is_op("=")):
                depth += 1 if toks[eq].is_op("(") else -1 if toks[eq].is_op(")") else 0
                eq += 1
            type_text = _type_text(toks[k:eq])
            if type_text.lower().startswith(("table", "cursor")):
                raise UnsupportedStatement("table and cursor variables")
            try:
                tspec = TypeSpec.parse(type_text)
            except ValueError:
                raise CatalogError(2715, "Column, parameter, or variable #1: Cannot find data "
                                         "type %s." % type_text) from None
            if name in self.vars:
                raise CatalogError(134, "The variable name '@%s' has already been declared. "
                                        "Variable names must be unique within a query batch or "
                                        "stored procedure." % toks[s].value, 1, 15)
            value = None
            if eq < e:
                value = sql_functions.cast_value(self._evaluate(toks, eq + 1, e), tspec)
            self.vars[name] = Variable(tspec, value)

    def _set(self, toks):
        if len(toks) >= 2 and toks[1].kind == "var":
            name = toks[1].value.lower()
            if name not in self.vars:
                raise CatalogError(137, "Must declare the scalar variable \"@%s\"." % toks[
                    1].value, 2, 15)
            var = self.vars[name]
            if len(toks) >= 4 and toks[2].kind == "op" and toks[2].text in "+-*/" and \
                    toks[3].is_op("="):
                expr = [toks[1], toks[2], Token("op", "(", "(", 0, 0)] + toks[4:] + [
                    Token("op", ")", ")", 0, 0)]
                value = self._evaluate(expr, 0, len(expr))
            elif len(toks) >= 3 and toks[2].is_op("="):
                value = self._evaluate(toks, 3, len(toks))
            else:
                raise SqlSyntaxError(toks[2].text if len(toks) > 2 else toks[1].text)
            var.value = sql_functions.cast_value(value, var.tspec)
            return
        if len(toks) >= 3 and toks[1].is_word("nocount"):
            self.session.nocount = toks[2].is_word("on")
        # Every other SET option (textsize, ansi_*, dateformat, ...) has no effect here.

    # ----- other statements ---------------------------------------------------
    def _modify(self, toks, first):
        if first == "truncate":
            if len(toks) < 3 or not toks[1].is_word("table"):
                raise SqlSyntaxError(toks[-1].text)
            toks = [Token("word", "delete", "delete", 0, 0),
                    Token("word", "from", "from", 0, 0)] + toks[2:]
            first = "delete"
        tr = Translator(self.catalog, toks).translate()
        params = self._params(tr)
        with self.catalog.lock:
            cur = self.catalog.conn.execute(tr.sql, params)
            count = cur.rowcount
            if first == "insert":
                self.session.identity = cur.lastrowid
        self.session.rowcount = count
        cmd = {"insert": CMD_INSERT, "update": CMD_UPDATE, "delete": CMD_DELETE}[first]
        self.sink.done(cmd, count, not self.session.nocount)

    def _exec(self, toks, k):
        """EXEC of a procedure; the server knows only sp_datatype_info, which
        QODBC asks for when it connects."""
        if k + 1 < len(toks) and toks[k].kind == "var" and toks[k + 1].is_op("="):
            k += 2
        parts, end = read_name_chain(toks, k)
        name = ".".join(parts or [toks[k].text if k < len(toks) else ""])
        if parts and parts[-1].lower() in ("sp_datatype_info", "sp_datatype_info_100"):
            args = [self._evaluate(toks, s, e) for s, e in split_top(toks, end, len(toks))
                    if s < e and not toks[s].kind == "var"]
            wanted = int(args[0]) if args and args[0] is not None else None
            columns, rows = datatype_info(wanted)
            sent = self.sink.result(columns, rows)
            if sent is None:
                return False
            self.sink.done(CMD_SELECT, sent, not self.session.nocount)
            return True
        raise CatalogError(2812, "Could not find stored procedure '%s'." % name, 62, 16)

    def _raiserror(self, toks, line):
        if len(toks) < 2 or not toks[1].is_op("("):
            raise SqlSyntaxError("raiserror")
        close = matching_paren(toks, 1)
        parts = split_top(toks, 2, close)
        if len(parts) < 3:
            raise SqlSyntaxError(")")
        values = [self._evaluate(toks, s, e) for s, e in parts]
        message, severity, state = values[0], int(values[1]), int(values[2])
        if isinstance(message, int):
            number, text = message, "Error %d, severity %d, state %d was raised." % (
                message, severity, state)
        else:
            number, text = 50000, _printf(to_text(message), values[3:])
        if severity >= 11:
            self._error(number, state, severity, text, line)
        else:
            self.sink.info(number, state, severity, text, line)

    def _use(self, toks):
        if len(toks) != 2 or not toks[1].is_name:
            raise SqlSyntaxError(toks[-1].text)
        wanted = toks[1].value
        for name in self.catalog.databases():
            if name.lower() == wanted.lower():
                old = self.session.database
                self.session.database = name
                self.sink.env_database(name, old)
                self.sink.info(5701, 2, 0, "Changed database context to '%s'." % name, 1)
                return
        raise CatalogError(911, "Database '%s' does not exist. Make sure that the name is "
                                "entered correctly." % wanted, 1, 16)

    def _create(self, toks):
        if len(toks) < 3:
            raise SqlSyntaxError(toks[-1].text)
        what = toks[1].lower if toks[1].kind == "word" else ""
        if what == "table":
            parts, k = read_name_chain(toks, 2)
            if not parts or len(parts) > 3:
                raise SqlSyntaxError(toks[2].text)
            schema = parts[-2] if len(parts) >= 2 and parts[-2] else "dbo"
            columns, pk, uniques, pk_name, end = parse_create_table(toks, k)
            if end != len(toks):
                raise SqlSyntaxError(toks[end].text)
            obj = self.catalog.create_table(schema, parts[-1], columns, pk, pk_name,
                                            refresh=False)
            for names in uniques:
                obj.indexes.append(Index("UQ_%s_%s" % (obj.name, "_".join(names)), names,
                                         unique=True))
            self.catalog.refresh_metadata()
            return
        if what == "view":
            parts, k = read_name_chain(toks, 2)
            if k >= len(toks) or not toks[k].is_word("as"):
                raise SqlSyntaxError(toks[k].text if k < len(toks) else "view")
            st = self._statement
            sql = st.batch_text[toks[k + 1].start:toks[-1].end]
            schema = parts[-2] if len(parts) >= 2 and parts[-2] else "dbo"
            self.catalog.create_view(schema, parts[-1], sql)
            return
        if what == "schema":
            self.catalog.add_schema(toks[2].value)
            self.catalog.refresh_metadata()
            return
        if what in ("index", "unique", "clustered", "nonclustered"):
            return self._create_index(toks)
        raise UnsupportedStatement("CREATE %s" % toks[1].text.upper())

    def _create_index(self, toks):
        i, unique = 1, False
        while toks[i].is_word("unique", "clustered", "nonclustered"):
            unique = unique or toks[i].is_word("unique")
            i += 1
        if not toks[i].is_word("index"):
            raise SqlSyntaxError(toks[i].text)
        name = toks[i + 1].value
        if not toks[i + 2].is_word("on"):
            raise SqlSyntaxError(toks[i + 2].text)
        parts, k = read_name_chain(toks, i + 3)
        obj = self.catalog.resolve(parts)
        if obj is None or obj.kind != "U":
            raise CatalogError(1088, "Cannot find the object \"%s\" because it does not exist or "
                                     "you do not have permissions." % ".".join(parts))
        close = matching_paren(toks, k)
        columns = [toks[s].value for s, e in split_top(toks, k + 1, close)]
        included = []
        if close + 2 < len(toks) and toks[close + 1].is_word("include"):
            c2 = matching_paren(toks, close + 2)
            included = [toks[s].value for s, e in split_top(toks, close + 3, c2)]
        for c in columns + included:
            if obj.column(c) is None:
                raise CatalogError(1911, "Column name '%s' does not exist in the target table or "
                                         "view." % c)
        obj.indexes.append(Index(name, columns, unique=unique, included=included))
        self.catalog.refresh_metadata()

    def _drop(self, toks):
        if len(toks) < 3 or not toks[1].is_word("table", "view"):
            raise UnsupportedStatement("DROP %s" % (toks[1].text.upper() if len(toks) > 1 else ""))
        kind = "U" if toks[1].is_word("table") else "V"
        i = 2
        if_exists = False
        if toks[i].is_word("if") and i + 1 < len(toks) and toks[i + 1].is_word("exists"):
            if_exists, i = True, i + 2
        for s, e in split_top(toks, i, len(toks)):
            parts, _ = read_name_chain(toks, s)
            schema = parts[-2] if len(parts) >= 2 and parts[-2] else "dbo"
            obj = self.catalog.find(schema, parts[-1])
            if obj is None and if_exists:
                continue
            self.catalog.drop(schema, parts[-1], kind)


# ODBC type information as sp_datatype_info gives it: name, ODBC 3 type, ODBC 2
# type, column size, literal prefix/suffix, minimum/maximum scale, radix.
_TYPE_INFO = [
    ("bit", -7, -7, 1, None, None, 0, 0, None), ("tinyint", -6, -6, 3, None, None, 0, 0, 10),
    ("bigint", -5, -5, 19, None, None, 0, 0, 10), ("image", -4, -4, 2147483647, "0x", None,
                                                    None, None, None),
    ("varbinary", -3, -3, 8000, "0x", None, None, None, None),
    ("binary", -2, -2, 8000, "0x", None, None, None, None),
    ("text", -1, -1, 2147483647, "'", "'", None, None, None),
    ("ntext", -10, -10, 1073741823, "N'", "'", None, None, None),
    ("uniqueidentifier", -11, -11, 36, "'", "'", None, None, None),
    ("char", 1, 1, 8000, "'", "'", None, None, None),
    ("nchar", -8, -8, 4000, "N'", "'", None, None, None),
    ("numeric", 2, 2, 38, None, None, 0, 38, 10), ("decimal", 3, 3, 38, None, None, 0, 38, 10),
    ("money", 3, 3, 19, "$", None, 4, 4, 10), ("smallmoney", 3, 3, 10, "$", None, 4, 4, 10),
    ("int", 4, 4, 10, None, None, 0, 0, 10), ("smallint", 5, 5, 5, None, None, 0, 0, 10),
    ("float", 6, 6, 53, None, None, None, None, 2), ("real", 7, 7, 24, None, None, None, None, 2),
    ("varchar", 12, 12, 8000, "'", "'", None, None, None),
    ("nvarchar", -9, -9, 4000, "N'", "'", None, None, None),
    ("date", 91, 9, 10, "'", "'", None, None, None),
    ("datetime", 93, 11, 23, "'", "'", 3, 3, None),
    ("smalldatetime", 93, 11, 16, "'", "'", 0, 0, None),
    ("datetime2", 93, 11, 27, "'", "'", 0, 7, None),
]


def datatype_info(wanted):
    """Result of sp_datatype_info[_100] for one ODBC type (2 or 3 numbering), or all."""
    names = ["TYPE_NAME sysname", "DATA_TYPE smallint", "PRECISION int",
             "LITERAL_PREFIX varchar(32)", "LITERAL_SUFFIX varchar(32)",
             "CREATE_PARAMS varchar(32)", "NULLABLE smallint", "CASE_SENSITIVE smallint",
             "SEARCHABLE smallint", "UNSIGNED_ATTRIBUTE smallint", "MONEY smallint",
             "AUTO_INCREMENT smallint", "LOCAL_TYPE_NAME sysname", "MINIMUM_SCALE smallint",
             "MAXIMUM_SCALE smallint", "SQL_DATA_TYPE smallint", "SQL_DATETIME_SUB smallint",
             "NUM_PREC_RADIX int", "INTERVAL_PRECISION smallint", "USERTYPE smallint"]
    columns = []
    for text in names:
        name, type_text = text.split(" ", 1)
        columns.append(ResultColumn(name, TypeSpec.parse(type_text), True))
    rows = []
    for name, odbc3, odbc2, size, prefix, suffix, min_scale, max_scale, radix in _TYPE_INFO:
        if wanted is not None and wanted not in (odbc3, odbc2):
            continue
        code = wanted if wanted is not None else odbc3
        params = ("precision,scale" if name in ("decimal", "numeric") else
                  "max length" if name in ("char", "varchar", "nchar", "nvarchar", "binary",
                                           "varbinary") else None)
        datetime_sub = 3 if code in (93, 11) else 1 if code in (91, 9) else None
        sql_type = 9 if datetime_sub else code
        rows.append((name, code, size, prefix, suffix, params, 1, 0, 3,
                     None if radix is None or name == "bit" else 0, 1 if name.endswith(
                         "money") else 0, None if radix is None else 0, name, min_scale,
                     max_scale, sql_type, datetime_sub, radix, None, 0))
    return columns, rows


def _printf(template, args):
    out, k, i = "", 0, 0
    while i < len(template):
        ch = template[i]
        if ch == "%" and i + 1 < len(template):
            j = i + 1
            while j < len(template) and template[j] in "-+ 0#123456789.lh":
                j += 1
            if j < len(template) and template[j] in "sdiuxXo":
                out += to_text(args[k]) if k < len(args) and args[k] is not None else "(null)"
                k += 1
                i = j + 1
                continue
            if template[j:j + 1] == "%":
                out += "%"
                i = j + 1
                continue
        out += ch
        i += 1
    return out


def finish_columns(described, names, rows):
    """Completes the described columns with what the rows show: names from SQLite
    when the description failed, types of untyped columns from the values, and
    nullability when a not-null column holds a NULL (rows may be the first chunk
    only: a typed result never needs more)."""
    if described is None or len(described) != len(names):
        described = [ResultColumn(n, None) for n in names]
    for k, c in enumerate(described):
        if c.name is None:
            c.name = names[k]
        if c.type is None:
            c.type = infer_type([r[k] for r in rows])
            c.nullable = True
        elif not c.nullable and any(r[k] is None for r in rows):
            c.nullable = True
    return described


def infer_type(values):
    values = [v for v in values if v is not None]
    if not values:
        return TypeSpec("int")
    kinds = {type(v) for v in values}
    if str in kinds or len(kinds - {int, float}) > 0 and bytes not in kinds:
        longest = max(len(to_text(v)) for v in values)
        return TypeSpec("nvarchar", MAX if longest > 4000 else max(1, longest))
    if bytes in kinds:
        return describe_value_type(max((v for v in values if isinstance(v, bytes)), key=len))
    if float in kinds:
        return TypeSpec("float")
    if all(-(2**31) <= v < 2**31 for v in values):
        return TypeSpec("int")
    return TypeSpec("bigint")
