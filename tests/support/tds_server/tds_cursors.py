"""Server cursors: the sp_cursor* RPCs FreeTDS's ODBC driver sends for every
scrollable statement (QODBC opens a static cursor unless a query is forward-only).

A cursor here is a snapshot: the rows of its select are read when it opens and
fetched from memory in blocks.  A statement that is not one select (DDL, DML, a
SET, a script with declare) gets no cursor: as SQL Server's implicit cursor
conversion does, it runs as an ordinary batch, its results come back directly
and the cursor handle returned is 0.
"""

import tds_tokens as tk
from tds_types import TypeSpec
from tsql_engine import CMD_SELECT, BatchRunner
from tsql_text import SqlSyntaxError, split_statements

FETCH_FIRST, FETCH_NEXT, FETCH_PREV, FETCH_LAST = 0x01, 0x02, 0x04, 0x08
FETCH_ABSOLUTE, FETCH_RELATIVE, FETCH_REFRESH, FETCH_INFO = 0x10, 0x20, 0x80, 0x100
PARAMETERIZED_STMT = 0x1000
FIRST_HANDLE = 180150003  # SQL Server's cursor handles look like this


class Cursor:
    def __init__(self, handle, columns, rows):
        self.handle = handle
        self.columns = columns
        self.rows = rows
        self.start = None  # first row of the last block fetched (0-based); None: before first
        self.block = 0


class Capture:
    """Engine sink that keeps result sets for the cursor and passes the rest on."""

    def __init__(self, sink):
        self.sink = sink
        self.results = []

    @property
    def cancelled(self):
        return self.sink.cancelled

    def result(self, columns, rows):
        rows = list(rows)
        self.results.append((columns, rows))
        return len(rows)

    def done(self, cmd, count, counted=True):
        pass

    def error(self, *args, **kwargs):
        self.sink.error(*args, **kwargs)

    def info(self, *args):
        self.sink.info(*args)

    def env_database(self, *args):
        self.sink.env_database(*args)


def is_single_select(sql):
    try:
        statements = split_statements(sql)
    except SqlSyntaxError:
        return False
    if len(statements) != 1:
        return False
    toks = statements[0].tokens
    if statements[0].first == "with":
        return True
    return statements[0].first == "select" and not (len(toks) > 2 and toks[1].kind == "var")


class CursorProcs:
    def __init__(self, session):
        self.session = session
        self.cursors = {}
        self.prepared = {}  # prepared cursor statements: handle -> (sql, decl)
        self.next_handle = FIRST_HANDLE

    def handlers(self):
        return {"sp_cursoropen": self.open, "sp_cursorfetch": self.fetch,
                "sp_cursorclose": self.close, "sp_cursoroption": self.option,
                "sp_cursorprepare": self.prepare, "sp_cursorexecute": self.execute,
                "sp_cursorprepexec": self.prepexec, "sp_cursorunprepare": self.unprepare}

    # ----- open -------------------------------------------------------------
    def open(self, proc, params):
        """@cursor OUT, @stmt, @scrollopt OUT, @ccopt OUT, @rowcount OUT[, @params, values]"""
        if len(params) < 2 or not isinstance(params[1].value, str):
            return self.session._rpc_failure(proc, 16902, "sp_cursoropen: The value of the "
                                                          "parameter 'stmt' is invalid.")
        sql = params[1].value
        scrollopt = params[2].value if len(params) > 2 and params[2].value is not None else 0
        decl, values = "", []
        if scrollopt & PARAMETERIZED_STMT and len(params) > 5:
            decl, values = params[5].value or "", params[6:]
        self._open_cursor(proc, sql, decl, values, params, {0: 0, 2: 2, 3: 3, 4: 4})

    def _open_cursor(self, proc, sql, decl, values, params, outputs, extra_returns=()):
        """Runs the statement; outputs maps the cursor's output values (0 cursor,
        2 scrollopt, 3 ccopt, 4 rowcount) to the ordinals of the request."""
        from tds_session import ResponseSink, _bind, _param_log
        session = self.session
        session.log("rpc", proc=proc, text=sql, params=[_param_log(p) for p in values])
        sink = ResponseSink(session, rpc=True)
        try:
            variables = _bind(decl, values)
        except (SqlSyntaxError, ValueError) as e:
            sink.error(8178, 1, 16, "The parameterized query could not be bound: %s" % e, 1)
            sink.finish()
            return
        if not is_single_select(sql):
            BatchRunner(session.server.catalog, session.state, sink, variables).run(sql)
            self._finish_open(sink, params, outputs, {0: 0, 4: -1}, extra_returns)
            return
        capture = Capture(sink)
        ok = BatchRunner(session.server.catalog, session.state, capture, variables).run(sql)
        if not ok or not capture.results:
            sink.finish()
            return
        columns, rows = capture.results[0]
        handle = self.next_handle
        self.next_handle += 1
        self.cursors[handle] = Cursor(handle, columns, rows)
        sink.writer.write(tk.colmetadata(columns))
        sink.done(CMD_SELECT, 0, counted=False)
        self._finish_open(sink, params, outputs, {0: handle, 4: len(rows)}, extra_returns)

    @staticmethod
    def _finish_open(sink, params, outputs, values_out, extra_returns):
        """RETURNSTATUS, the output parameters (cursor handle first), DONEPROC."""
        returns = list(extra_returns)
        for key, ordinal in sorted(outputs.items(), key=lambda kv: kv[1]):
            if ordinal >= len(params) or not params[ordinal].status & 0x01:
                continue
            value = values_out.get(key, params[ordinal].value)
            returns.append(tk.returnvalue(ordinal, params[ordinal].name, TypeSpec("int"), value))
        sink.finish(returns)

    # ----- prepared cursors -----------------------------------------------------
    def prepare(self, proc, params):
        """@prepared_handle OUT, @params, @stmt, @options[, @scrollopt OUT, @ccopt OUT]"""
        from tds_session import ResponseSink
        if len(params) < 3:
            return self.session._rpc_failure(proc, 201, "Procedure or function "
                                                        "'sp_cursorprepare' expects parameter "
                                                        "'@stmt', which was not supplied.", 4)
        handle = self._new_prepared(params[2].value or "", params[1].value or "")
        self.session.log("rpc", proc=proc, text=params[2].value, handle=handle, params=[])
        sink = ResponseSink(self.session, rpc=True)
        returns = [tk.returnvalue(0, params[0].name, TypeSpec("int"), handle)]
        for ordinal in (4, 5):
            if ordinal < len(params) and params[ordinal].status & 0x01:
                returns.append(tk.returnvalue(ordinal, params[ordinal].name, TypeSpec("int"),
                                              params[ordinal].value))
        sink.finish(returns)

    def prepexec(self, proc, params):
        """@prepared_handle OUT, @cursor OUT, @params, @stmt, @scrollopt OUT, @ccopt OUT,
        @rowcount OUT, values..."""
        if len(params) < 4:
            return self.session._rpc_failure(proc, 201, "Procedure or function "
                                                        "'sp_cursorprepexec' expects parameter "
                                                        "'@stmt', which was not supplied.", 4)
        sql, decl = params[3].value or "", params[2].value or ""
        handle = self._new_prepared(sql, decl)
        prepared = tk.returnvalue(0, params[0].name, TypeSpec("int"), handle)
        self._open_cursor(proc, sql, decl, params[7:], params, {0: 1, 2: 4, 3: 5, 4: 6},
                          [prepared])

    def execute(self, proc, params):
        """@prepared_handle, @cursor OUT, @scrollopt OUT, @ccopt OUT, @rowcount OUT, values..."""
        handle = params[0].value if params else None
        if handle not in self.prepared:
            return self.session._rpc_failure(proc, 16955, "Could not find prepared cursor "
                                                          "statement with handle %s." % handle)
        sql, decl = self.prepared[handle]
        self._open_cursor(proc, sql, decl, params[5:], params, {0: 1, 2: 2, 3: 3, 4: 4})

    def unprepare(self, proc, params):
        from tds_session import ResponseSink
        self.prepared.pop(params[0].value if params else None, None)
        ResponseSink(self.session, rpc=True).finish()

    def _new_prepared(self, sql, decl):
        handle = len(self.prepared) + 1
        while handle in self.prepared:
            handle += 1
        self.prepared[handle] = (sql, decl)
        return handle

    # ----- fetch / close ----------------------------------------------------
    def fetch(self, proc, params):
        """@cursor, @fetchtype, @rownum, @nrows: a block of rows from the snapshot."""
        from tds_session import ResponseSink
        cursor = self.cursors.get(params[0].value if params else None)
        if cursor is None:
            return self.session._rpc_failure(proc, 16916, "A cursor with the name '%s' does "
                                                          "not exist." % (
                                                              params[0].value if params else ""))
        fetchtype = params[1].value if len(params) > 1 and params[1].value else FETCH_NEXT
        rownum = params[2].value if len(params) > 2 and params[2].value is not None else 0
        nrows = params[3].value if len(params) > 3 and params[3].value else 1
        total = len(cursor.rows)
        current = cursor.start
        if fetchtype & FETCH_FIRST:
            start = 0
        elif fetchtype & FETCH_NEXT:
            start = 0 if current is None else current + cursor.block
        elif fetchtype & FETCH_PREV:
            start = (total if current is None else current) - nrows
        elif fetchtype & FETCH_LAST:
            start = total - nrows
        elif fetchtype & FETCH_ABSOLUTE:
            start = rownum - 1 if rownum > 0 else total + rownum
        elif fetchtype & FETCH_RELATIVE:
            start = (0 if current is None else current) + rownum
        else:  # REFRESH, INFO
            start = 0 if current is None else current
        first, last = max(start, 0), min(start + nrows, total)
        cursor.start = min(max(start, -1), total)
        cursor.block = nrows
        sink = ResponseSink(self.session, rpc=True)
        rows = cursor.rows[first:last] if first < last and not fetchtype & FETCH_INFO else []
        sink.writer.write(tk.no_metadata())  # the rows use the metadata sent at open
        mode = self.session.server.null_encoding
        for values in rows:
            sink.writer.write(tk.row(cursor.columns, values, mode == "nbcrow" or (
                mode == "auto" and None in values)))
        sink.done(CMD_SELECT, len(rows))
        sink.finish()

    def close(self, proc, params):
        from tds_session import ResponseSink
        self.cursors.pop(params[0].value if params else None, None)
        ResponseSink(self.session, rpc=True).finish()

    def option(self, proc, params):
        from tds_session import ResponseSink
        ResponseSink(self.session, rpc=True).finish()
