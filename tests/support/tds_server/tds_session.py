"""One client connection: TDS packets in, token streams out.

Handles PRELOGIN (encryption not supported, so the whole session runs in the
clear), LOGIN7 against the configured logins, SQL batches, the RPC procedures
FreeTDS uses for parameterised statements (sp_executesql, sp_prepare,
sp_prepexec, sp_execute, sp_unprepare) and for scrollable statements (the
sp_cursor* family, tds_cursors.py), transaction-manager requests and ATTENTION.  An attention that arrives while rows are streaming stops the rows at
a token boundary and is acknowledged with DONE(ATTN); one that arrives after the
response is acknowledged on its own.
"""

import select
import struct

import tds_tokens as tk
from tds_cursors import Capture, CursorProcs, is_single_select
from tds_types import Reader, TdsTypeError, TypeSpec, read_type_info, read_typed_value
from tsql_engine import BatchRunner, SessionState, Variable
from tsql_text import SqlSyntaxError, split_top, tokenize
from tsql_translate import _type_text

PKT_SQLBATCH, PKT_RPC, PKT_REPLY, PKT_ATTENTION = 0x01, 0x03, 0x04, 0x06
PKT_TRANSACTION, PKT_LOGIN7, PKT_SSPI, PKT_PRELOGIN = 0x0E, 0x10, 0x11, 0x12
STATUS_EOM = 0x01

TDS73A, TDS73B, TDS74 = 0x730A0003, 0x730B0003, 0x74000004
SERVER_VERSION = (15, 0, 0x07, 0xD0)  # 15.0.2000
PROC_IDS = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
            5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch",
            8: "sp_cursoroption", 9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare",
            12: "sp_execute", 13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}


class ClientGone(Exception):
    pass


class PacketStream:
    """Reads whole TDS messages from the socket and notices ATTENTION packets."""

    def __init__(self, sock):
        self.sock = sock
        self.buf = bytearray()

    def _fill(self, block):
        if not block:
            ready, _, _ = select.select([self.sock], [], [], 0)
            if not ready:
                return False
        try:
            data = self.sock.recv(65536)
        except (ConnectionResetError, OSError):
            data = b""
        if not data:
            raise ClientGone()
        self.buf += data
        return True

    def _packet(self, block):
        while len(self.buf) < 8 or len(self.buf) < struct.unpack(">H", self.buf[2:4])[0]:
            if not self._fill(block):
                return None
        length = struct.unpack(">H", self.buf[2:4])[0]
        if length < 8:
            raise ClientGone()
        pkt = bytes(self.buf[:length])
        del self.buf[:length]
        return pkt

    def read_message(self):
        """(type, payload) of the next message; raises ClientGone at end of stream."""
        payload = bytearray()
        kind = None
        while True:
            pkt = self._packet(True)
            kind = pkt[0] if kind is None else kind
            payload += pkt[8:]
            if pkt[1] & STATUS_EOM:
                return kind, bytes(payload)

    def attention_waiting(self):
        """True when the client has sent an ATTENTION packet (consumed here)."""
        try:
            while len(self.buf) < 8 or len(self.buf) < struct.unpack(">H", self.buf[2:4])[0]:
                if not self._fill(False):
                    return False
        except ClientGone:
            return True  # nobody is reading any more: stop as if cancelled
        if self.buf[0] == PKT_ATTENTION:
            self._packet(False)
            return True
        return False


class MessageWriter:
    """Cuts a token stream into packets of the negotiated size."""

    def __init__(self, session):
        self.session = session
        self.buf = bytearray()
        self.packet_id = 1
        self.flushed = False

    def write(self, data):
        self.buf += data
        room = self.session.packet_size - 8
        while len(self.buf) > room:
            self._send(self.buf[:room], False)
            del self.buf[:room]
            self.flushed = True

    def finish(self):
        self._send(self.buf, True)
        self.buf = bytearray()

    def _send(self, data, last):
        header = struct.pack(">BBHHBB", PKT_REPLY, STATUS_EOM if last else 0, len(data) + 8,
                             self.session.spid, self.packet_id % 256, 0)
        self.packet_id += 1
        try:
            self.session.sock.sendall(header + bytes(data))
        except OSError:
            raise ClientGone() from None


class ResponseSink:
    """What the engine reports, as tokens.  Keeps the DONE of the last statement
    back until it is known whether more follows (DONE_MORE)."""

    def __init__(self, session, rpc=False):
        self.session = session
        self.writer = MessageWriter(session)
        self.rpc = rpc
        self.pending = None
        self.cancelled = False
        self.had_error = False

    def _flush_pending(self, more=True):
        if self.pending is not None:
            status, cmd, count = self.pending
            token = tk.DONEINPROC if self.rpc else tk.DONE
            self.writer.write(tk.done(token, status | (tk.DONE_MORE if more else 0), cmd, count))
            self.pending = None

    def _check_attention(self):
        if self.writer.flushed:
            self.writer.flushed = False
            if self.session.stream.attention_waiting():
                self.session.log("attention")
                self.cancelled = True
        return self.cancelled

    def result(self, columns, rows):
        """Sends a result set; the number of rows sent, or None when an error or an
        attention stopped it."""
        self._flush_pending()
        self.writer.write(tk.colmetadata(columns))
        mode = self.session.server.null_encoding
        sent = 0
        for values in rows:
            nbc = mode == "nbcrow" or (mode == "auto" and None in values)
            try:
                data = tk.row(columns, values, nbc)
            except TdsTypeError as e:
                self.error(e.number, e.state, e.klass, e.message, 1, count=sent)
                return None
            self.writer.write(data)
            sent += 1
            if self._check_attention():
                return None
        return None if self._check_attention() else sent

    def done(self, cmd, count, counted=True):
        self._flush_pending()
        self.pending = (tk.DONE_COUNT if counted else 0, cmd, count)

    def error(self, number, state, klass, message, line, count=0):
        self._flush_pending()
        self.had_error = True
        self.writer.write(tk.message(tk.ERROR, number, state, klass, message,
                                     self.session.server.catalog.server_name, "", line))
        self.pending = (tk.DONE_ERROR | (tk.DONE_COUNT if count else 0), 0xC1 if count else 0,
                        count)

    def info(self, number, state, klass, message, line):
        self._flush_pending()
        self.writer.write(tk.message(tk.INFO, number, state, klass, message,
                                     self.session.server.catalog.server_name, "", line))

    def env_database(self, new, old):
        self._flush_pending()
        self.writer.write(tk.envchange(tk.ENV_DATABASE, new, old))

    def finish(self, return_values=()):
        if self.cancelled:
            self.writer.buf += tk.done(tk.DONE, tk.DONE_ATTN, 0, 0)
            self.writer.finish()
            return
        if self.rpc:
            self._flush_pending(more=True)
            if not self.had_error:
                self.writer.write(tk.returnstatus(0))
            for rv in return_values:
                self.writer.write(rv)
            status = tk.DONE_ERROR if self.had_error else tk.DONE_FINAL
            self.writer.write(tk.done(tk.DONEPROC, status, 0, 0))
        elif self.pending is not None:
            self._flush_pending(more=False)
        else:
            self.writer.write(tk.done(tk.DONE, tk.DONE_FINAL, 0, 0))
        self.writer.finish()


class RpcParam:
    def __init__(self, name, status, tspec, value):
        self.name = name
        self.status = status
        self.tspec = tspec
        self.value = value


class Session:
    def __init__(self, server, sock, spid):
        self.server = server
        self.sock = sock
        self.spid = spid
        self.stream = PacketStream(sock)
        self.packet_size = 4096
        self.tds_version = TDS74
        self.state = None  # SessionState once logged in
        self.prepared = {}
        self.next_handle = 1
        self.cursor_procs = CursorProcs(self)

    def log(self, kind, **fields):
        self.server.statement_log.write(self.spid, kind, **fields)

    def run(self):
        try:
            while True:
                kind, payload = self.stream.read_message()
                if kind == PKT_PRELOGIN and self.state is None:
                    self._prelogin(payload)
                elif kind == PKT_LOGIN7 and self.state is None:
                    if not self._login(payload):
                        return
                elif self.state is None:
                    return  # anything else before a login ends the connection
                elif kind == PKT_SQLBATCH:
                    self._batch(payload)
                elif kind == PKT_RPC:
                    self._rpc(payload)
                elif kind == PKT_ATTENTION:
                    self.log("attention")
                    w = MessageWriter(self)
                    w.write(tk.done(tk.DONE, tk.DONE_ATTN, 0, 0))
                    w.finish()
                elif kind == PKT_TRANSACTION:
                    self._transaction(payload)
                else:
                    return
        except ClientGone:
            pass
        finally:
            try:
                self.sock.close()
            except OSError:
                pass

    # ----- PRELOGIN / LOGIN7 --------------------------------------------------
    def _prelogin(self, payload):
        options = [(0, bytes([SERVER_VERSION[0], SERVER_VERSION[1], SERVER_VERSION[2],
                              SERVER_VERSION[3], 0, 0])),
                   (1, bytes([0x02])),  # ENCRYPT_NOT_SUP
                   (2, b"\x00"), (3, b""), (4, b"\x00")]
        header_len = 5 * len(options) + 1
        head, data = bytearray(), bytearray()
        for token, value in options:
            head += struct.pack(">BHH", token, header_len + len(data), len(value))
            data += value
        head.append(0xFF)
        w = MessageWriter(self)
        w.write(bytes(head + data))
        w.finish()

    def _login(self, payload):
        if len(payload) < 94:
            raise ClientGone()
        version, packet_size = struct.unpack("<II", payload[4:12])

        def field(offset_pos):
            off, length = struct.unpack("<HH", payload[offset_pos:offset_pos + 4])
            return payload[off:off + 2 * length]

        host = field(36).decode("utf-16-le")
        user = field(40).decode("utf-16-le")
        password = bytes((((b ^ 0xA5) << 4) & 0xF0) | ((b ^ 0xA5) >> 4) for b in field(44)).decode(
            "utf-16-le", errors="replace")
        app = field(48).decode("utf-16-le")
        database = field(68).decode("utf-16-le")
        catalog = self.server.catalog
        self.packet_size = min(max(packet_size or 4096, 512), 32767)
        self.log("login", user=user, database=database, app=app, tds_version="%08x" % version)
        w = MessageWriter(self)
        server = catalog.server_name
        if version < TDS73A:
            w.write(tk.message(tk.ERROR, 18452, 1, 14, "The test server speaks TDS 7.3 and 7.4 "
                                                         "only.", server))
            w.write(tk.done(tk.DONE, tk.DONE_ERROR, 0, 0))
            w.finish()
            return False
        self.tds_version = version if version in (TDS73A, TDS73B) else TDS74
        if catalog.logins.get(user) != password:
            w.write(tk.message(tk.ERROR, 18456, 1, 14, "Login failed for user '%s'." % user,
                               server))
            w.write(tk.done(tk.DONE, tk.DONE_ERROR, 0, 0))
            w.finish()
            return False
        wanted = database or catalog.database
        names = {n.lower(): n for n in catalog.databases()}
        if wanted.lower() not in names:
            w.write(tk.message(tk.ERROR, 4060, 1, 11, "Cannot open database \"%s\" requested by "
                                                        "the login. The login failed." % wanted,
                               server))
            w.write(tk.message(tk.ERROR, 18456, 1, 14, "Login failed for user '%s'." % user,
                               server))
            w.write(tk.done(tk.DONE, tk.DONE_ERROR, 0, 0))
            w.finish()
            return False
        db = names[wanted.lower()]
        self.state = SessionState(self.spid, user, db, host, app)
        w.write(tk.envchange(tk.ENV_DATABASE, db, "master"))
        w.write(tk.message(tk.INFO, 5701, 2, 0, "Changed database context to '%s'." % db, server))
        w.write(tk.collation_change())
        w.write(tk.envchange(tk.ENV_LANGUAGE, "us_english", ""))
        w.write(tk.message(tk.INFO, 5703, 1, 0, "Changed language setting to us_english.", server))
        w.write(tk.loginack(self.tds_version, "Microsoft SQL Server", SERVER_VERSION))
        w.write(tk.envchange(tk.ENV_PACKETSIZE, str(self.packet_size), "4096"))
        w.write(tk.done(tk.DONE, tk.DONE_FINAL, 0, 0))
        w.finish()
        return True

    # ----- requests -----------------------------------------------------------
    @staticmethod
    def _skip_all_headers(payload):
        if len(payload) >= 4:
            total = struct.unpack("<I", payload[:4])[0]
            if 4 <= total <= len(payload):
                return total
        return 0

    def _batch(self, payload):
        text = payload[self._skip_all_headers(payload):].decode("utf-16-le", errors="replace")
        self.log("batch", text=text)
        sink = ResponseSink(self)
        BatchRunner(self.server.catalog, self.state, sink).run(text)
        sink.finish()

    def _transaction(self, payload):
        r = Reader(payload, self._skip_all_headers(payload))
        request = r.u16()
        names = {5: "begin", 7: "commit", 8: "rollback", 9: "save"}
        self.log("transaction", request=names.get(request, str(request)))
        w = MessageWriter(self)
        descriptor = struct.pack("<Q", 1)
        if request == 5:
            w.write(tk.envchange(tk.ENV_BEGIN_TRAN, descriptor, b""))
        elif request == 7:
            w.write(tk.envchange(tk.ENV_COMMIT_TRAN, b"", descriptor))
        elif request == 8:
            w.write(tk.envchange(tk.ENV_ROLLBACK_TRAN, b"", descriptor))
        w.write(tk.done(tk.DONE, tk.DONE_FINAL, 0, 0))
        w.finish()

    def _rpc(self, payload):
        r = Reader(payload, self._skip_all_headers(payload))
        name_len = r.u16()
        if name_len == 0xFFFF:
            proc = PROC_IDS.get(r.u16(), "?")
        else:
            proc = r.take(2 * name_len).decode("utf-16-le")
        r.u16()  # option flags
        params = []
        try:
            while not r.at_end() and r.data[r.pos] not in (0x80, 0xFF, 0xFE):
                pname = r.b_varchar()
                status = r.u8()
                tok, tspec, _ = read_type_info(r)
                params.append(RpcParam(pname, status, tspec, read_typed_value(r, tok, tspec)))
        except ValueError as e:
            self._rpc_failure(proc, 8016, "The incoming tabular data stream (TDS) remote procedure "
                                          "call (RPC) protocol stream is incorrect. %s" % e)
            return
        low = proc.lower().split(".")[-1]
        handler = {"sp_executesql": self._sp_executesql, "sp_prepare": self._sp_prepare,
                   "sp_prepexec": self._sp_prepexec, "sp_execute": self._sp_execute,
                   "sp_unprepare": self._sp_unprepare,
                   **self.cursor_procs.handlers()}.get(low)
        if handler is None:
            self.log("rpc", proc=proc, params=[_param_log(p) for p in params])
            self._rpc_failure(proc, 2812, "Could not find stored procedure '%s'." % proc, 62)
            return
        handler(proc, params)

    def _rpc_failure(self, proc, number, text, state=1):
        sink = ResponseSink(self, rpc=True)
        sink.error(number, state, 16, text, 1)
        sink.finish()

    def _run_statement_rpc(self, proc, sql, decl, values, return_values=(), handle=None):
        self.log("rpc", proc=proc, text=sql, handle=handle,
                 params=[_param_log(p) for p in values])
        sink = ResponseSink(self, rpc=True)
        try:
            variables = _bind(decl, values)
        except (SqlSyntaxError, ValueError) as e:
            sink.error(8178, 1, 16, "The parameterized query could not be bound: %s" % e, 1)
            sink.finish(return_values)
            return
        BatchRunner(self.server.catalog, self.state, sink, variables).run(sql)
        sink.finish(return_values)

    def _sp_executesql(self, proc, params):
        if not params or not isinstance(params[0].value, str):
            return self._rpc_failure(proc, 214, "Procedure expects parameter '@statement' of type "
                                                "'ntext/nchar/nvarchar'.", 2)
        decl = params[1].value if len(params) > 1 and isinstance(params[1].value, str) else ""
        self._run_statement_rpc(proc, params[0].value, decl, params[2:])

    def _new_handle(self, sql, decl):
        handle = self.next_handle
        self.next_handle += 1
        self.prepared[handle] = (sql, decl)
        return handle

    def _sp_prepare(self, proc, params):
        if len(params) < 3:
            return self._rpc_failure(proc, 201, "Procedure or function 'sp_prepare' expects "
                                                "parameter '@stmt', which was not supplied.", 4)
        decl, sql = params[1].value or "", params[2].value or ""
        handle = self._new_handle(sql, decl)
        self.log("rpc", proc=proc, text=sql, handle=handle, params=[])
        sink = ResponseSink(self, rpc=True)
        columns = self._describe_prepared(sql, decl)
        if columns:
            # Clients ask for the result's columns before they execute (SQLNumResultCols).
            sink.writer.write(tk.colmetadata(columns))
        sink.finish([tk.returnvalue(0, params[0].name, TypeSpec("int"), handle)])

    def _describe_prepared(self, sql, decl):
        """Columns a prepared select will return: it runs with its parameters NULL
        (selects only; nothing that could change data runs here)."""
        if not is_single_select(sql):
            return None
        capture = Capture(_NullSink())
        try:
            variables = _bind(decl, [])
        except (SqlSyntaxError, ValueError):
            return None
        BatchRunner(self.server.catalog, self.state, capture, variables).run(sql)
        return capture.results[0][0] if capture.results else None

    def _sp_prepexec(self, proc, params):
        if len(params) < 3:
            return self._rpc_failure(proc, 201, "Procedure or function 'sp_prepexec' expects "
                                                "parameter '@stmt', which was not supplied.", 4)
        decl, sql = params[1].value or "", params[2].value or ""
        handle = self._new_handle(sql, decl)
        self._run_statement_rpc(proc, sql, decl, params[3:],
                                [tk.returnvalue(0, params[0].name, TypeSpec("int"), handle)],
                                handle)

    def _sp_execute(self, proc, params):
        handle = params[0].value if params else None
        if handle not in self.prepared:
            return self._rpc_failure(proc, 8179, "Could not find prepared statement with handle "
                                                 "%s." % handle)
        sql, decl = self.prepared[handle]
        self._run_statement_rpc(proc, sql, decl, params[1:], handle=handle)

    def _sp_unprepare(self, proc, params):
        handle = params[0].value if params else None
        self.log("rpc", proc=proc, handle=handle, params=[])
        self.prepared.pop(handle, None)
        sink = ResponseSink(self, rpc=True)
        sink.finish()


class _NullSink:
    """Swallows what a describe-only run reports."""
    cancelled = False

    def error(self, *args, **kwargs):
        pass

    def info(self, *args):
        pass

    def env_database(self, *args):
        pass


def _bind(decl, values):
    """Variables for a parameterised statement: types from the declaration text
    ("@P1 int,@P2 nvarchar(4000) OUTPUT"), values by name or else by position."""
    declared = []
    if decl and decl.strip():
        toks = tokenize(decl)
        for s, e in split_top(toks, 0, len(toks)):
            if s >= e or toks[s].kind != "var":
                raise SqlSyntaxError(toks[s].text if s < e else ",")
            end = e
            while end > s + 1 and toks[end - 1].is_word("output", "out", "readonly"):
                end -= 1
            declared.append((toks[s].value.lower(), TypeSpec.parse(_type_text(toks[s + 1:end]))))
    variables = {name: Variable(tspec) for name, tspec in declared}
    for k, p in enumerate(values):
        name = p.name.lstrip("@").lower() if p.name else (declared[k][0] if k < len(declared)
                                                          else "")
        if not name:
            continue
        var = variables.get(name)
        if var is None:
            variables[name] = Variable(p.tspec, p.value)
        else:
            var.value = p.value
    return variables


def _param_log(p):
    v = p.value
    if isinstance(v, bytes):
        v = "0x" + v.hex().upper()
    return {"name": p.name, "type": p.tspec.sql(), "value": v}
