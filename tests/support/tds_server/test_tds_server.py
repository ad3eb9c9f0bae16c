#!/usr/bin/python3
"""The TDS test server checked from outside: its life cycle, and FreeTDS's own
clients talking to it -- tsql (libtds directly) and isql (unixODBC with the FreeTDS
ODBC driver, which sends prepared statements as RPCs)."""

import json
import os
import signal
import socket
import struct
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "tds_server.py")
SHOP = os.path.join(HERE, "fixtures", "shop.json")
PYTHON = "/usr/bin/python3"
USER, PASSWORD = "tarvelo", "Pa55word!"
ODBC_DRIVER = next((p for p in ("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
                                "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so")
                    if os.path.exists(p)), "libtdsodbc.so")


class Server:
    """A server process on the shop fixture with its statement log in a temp folder."""

    def __init__(self, *extra, fixture=SHOP):
        self.dir = tempfile.TemporaryDirectory()
        self.log_path = os.path.join(self.dir.name, "log.jsonl")
        self.proc = subprocess.Popen(
            [PYTHON, SERVER, "--fixture", fixture, "--log", self.log_path] + list(extra),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        if not line.startswith("PORT "):
            raise RuntimeError("server did not start: %s %s" % (
                line, self.proc.stderr.read().decode()))
        self.port = int(line.split()[1])

    def entries(self, kind=None):
        with open(self.log_path, encoding="utf-8") as f:
            rows = [json.loads(line) for line in f if line.strip()]
        return [r for r in rows if kind is None or r["kind"] == kind]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            stream.close()
        self.dir.cleanup()


def wait_exit(proc, seconds):
    try:
        return proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


def running(pid):
    """Whether pid is a live process (an exited one may linger as a zombie)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def listening_address(port):
    """Local address (hex, as /proc/net/tcp shows it) of the socket listening on port."""
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            local, state = line.split()[1], line.split()[3]
            addr, p = local.split(":")
            if int(p, 16) == port and state == "0A":
                return addr
    return None


class LifecycleTest(unittest.TestCase):
    def test_listens_on_a_loopback_port_the_system_chose(self):
        a, b = Server(), Server()
        try:
            self.assertNotEqual(a.port, b.port)
            self.assertEqual(listening_address(a.port), "0100007F")  # 127.0.0.1
        finally:
            a.stop()
            b.stop()

    def test_port_file_holds_the_printed_port(self):
        with tempfile.TemporaryDirectory() as d:
            port_file = os.path.join(d, "port")
            s = Server("--port-file", port_file)
            try:
                with open(port_file) as f:
                    self.assertEqual(int(f.read()), s.port)
            finally:
                s.stop()

    def test_stops_when_stdin_is_closed(self):
        s = Server("--exit-on-stdin-eof")
        try:
            s.proc.stdin.close()
            self.assertEqual(wait_exit(s.proc, 10), 0)
        finally:
            s.stop()

    def test_stops_when_the_process_that_started_it_ends(self):
        # A middle process starts the server and reports its pid; killing the middle
        # process stands for a test that crashed without stopping its server.
        starter = ("import subprocess, sys, time\n"
                   "p = subprocess.Popen([%r, %r, '--fixture', %r], stdout=subprocess.PIPE)\n"
                   "p.stdout.readline()\n"
                   "print(p.pid, flush=True)\n"
                   "time.sleep(60)\n") % (PYTHON, SERVER, SHOP)
        middle = subprocess.Popen([PYTHON, "-c", starter], stdout=subprocess.PIPE)
        try:
            pid = int(middle.stdout.readline())
            middle.kill()
            middle.wait()
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and running(pid):
                time.sleep(0.1)
            alive = running(pid)
            if alive:
                os.kill(pid, signal.SIGKILL)
            self.assertFalse(alive, "server outlived the process that started it")
        finally:
            middle.stdout.close()

    def test_stops_after_the_idle_timeout(self):
        s = Server("--idle-timeout", "0.5")
        try:
            self.assertEqual(wait_exit(s.proc, 10), 0)
        finally:
            s.stop()

    def test_a_broken_fixture_is_reported(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump({"tables": [{"name": "T", "columns": ["A int not null"],
                                   "rows": [[None]]}]}, f)
        try:
            p = subprocess.run([PYTHON, SERVER, "--fixture", f.name], capture_output=True,
                               timeout=30)
            self.assertEqual(p.returncode, 2)
            self.assertIn("NULL in not-null column T.A", p.stderr.decode())
        finally:
            os.unlink(f.name)


def tsql(port, script, user=USER, password=PASSWORD, database=None, tds_version="7.4"):
    args = ["tsql", "-H", "127.0.0.1", "-p", str(port), "-U", user, "-P", password,
            "-o", "q", "-t", "|"]
    if database:
        args += ["-D", database]
    env = dict(os.environ, TDSVER=tds_version)
    p = subprocess.run(args, input=script.encode(), capture_output=True, env=env, timeout=60)
    return p.stdout.decode(), p.stderr.decode()


class TsqlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def rows(self, out):
        return [line.split("|") for line in out.strip().splitlines()
                if "|" in line and "rows affected" not in line]

    def test_every_type_and_its_null(self):
        out, err = tsql(self.server.port, "select * from dbo.AllTypes order by Id\ngo\n")
        rows = self.rows(out)
        self.assertEqual(len(rows), 4, out + err)
        header, first, second, nulls = rows
        self.assertEqual(len(header), 32)
        row = dict(zip(header, first))
        expected = {
            "ColTinyint": "255", "ColSmallint": "-32768", "ColInt": "2147483647",
            "ColBigint": "9223372036854775807", "ColBit": "1", "ColDecimal": "12345.67",
            "ColNumeric": "-3.1416",
            "ColWideDecimal": "1234567890123456789012345678.0123456789",
            "ColMoney": "922337203685477.5807", "ColSmallmoney": "-214748.3648",
            "ColReal": "3.25", "ColChar": "abc       ", "ColVarchar": "Grüße",
            "ColVarcharMax": "long ascii text", "ColNchar": "äb   ",
            "ColNvarchar": "Žluťoučký кот", "ColNvarcharMax": "nvarchar max ✓",
            "ColText": "old text", "ColNtext": "old ntext ☃", "ColBinary": "01020304",
            "ColVarbinary": "deadbeef", "ColVarbinaryMax": "00ff00ff", "ColImage": "cafe",
            "ColDate": "Feb 29 2024 12:00AM", "ColDatetime": "Feb 29 2024 01:14PM",
            "ColGuid": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        }
        for name, value in expected.items():
            self.assertEqual(row[name], value, name)
        self.assertEqual(float(row["ColFloat"]), 1.5e300)
        row2 = dict(zip(header, second))
        self.assertEqual(row2["ColBigint"], "-9223372036854775808")
        self.assertEqual(row2["ColMoney"], "-922337203685477.5808")
        self.assertEqual(row2["ColWideDecimal"], "-0.0000000001")
        self.assertEqual(row2["ColBinary"], "00000000")  # binary(4) is padded
        self.assertEqual(row2["ColDatetime2"], "Dec 31 9999 11:59PM")
        self.assertEqual(nulls[1:], ["NULL"] * 31)

    def test_login_failures_carry_the_servers_messages(self):
        out, err = tsql(self.server.port, "select 1\ngo\n", password="wrong")
        self.assertIn("Msg 18456 (severity 14, state 1)", out + err)
        self.assertIn("Login failed for user 'tarvelo'.", out + err)
        out, err = tsql(self.server.port, "select 1\ngo\n", database="nowhere")
        self.assertIn("Msg 4060 (severity 11, state 1)", out + err)
        self.assertIn('Cannot open database "nowhere" requested by the login. The login failed.',
                      out + err)
        logins = self.server.entries("login")
        self.assertEqual(logins[-1]["database"], "nowhere")

    def test_invalid_object_name(self):
        out, err = tsql(self.server.port, "select * from [dbo].[Nope]\ngo\n")
        self.assertIn("Msg 208 (severity 16, state 1)", out + err)
        self.assertIn("Invalid object name 'dbo.Nope'.", out + err)

    def test_script_with_declare_gives_one_result_per_select(self):
        script = ("declare @min int\nset @min = 2\n"
                  "select Customer from dbo.Orders where OrderId >= @min order by OrderId\n"
                  "select count(1) from (select [OrderId] from [dbo].[Orders]) a\ngo\n")
        out, err = tsql(self.server.port, script)
        lines = [line for line in out.strip("\n").split("\n") if "rows affected" not in line]
        # the count query's column has no name: an empty header line
        self.assertEqual(lines, ["Customer", "Bruno", "Chloé", "", "3"], out + err)

    def test_long_batch_arrives_whole(self):
        # Longer than one 4096-byte packet: the server must join the packets.
        literal = "x" * 9000
        sql = "select len('%s') as n\n" % literal
        out, err = tsql(self.server.port, sql + "go\n")
        self.assertIn("9000", out, err)
        self.assertIn(sql, [e["text"] for e in self.server.entries("batch")])


def isql(port, statements, directory):
    """Runs statements through unixODBC's isql with a throw-away DSN."""
    with open(os.path.join(directory, "odbcinst.ini"), "w") as f:
        f.write("[TdsTest]\nDriver=%s\n" % ODBC_DRIVER)
    with open(os.path.join(directory, "odbc.ini"), "w") as f:
        f.write("[shop]\nDriver=TdsTest\nServer=127.0.0.1\nPort=%d\nDatabase=shop\n"
                "TDS_Version=7.4\nClientCharset=UTF-8\n" % port)
    env = dict(os.environ, ODBCSYSINI=directory, ODBCINI=os.path.join(directory, "odbc.ini"))
    p = subprocess.run(["isql", "-v", "-b", "-d|", "-c", "shop", USER, PASSWORD],
                       input=("\n".join(statements) + "\n").encode(), capture_output=True,
                       env=env, timeout=60)
    return p.stdout.decode(), p.stderr.decode()


class IsqlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.dir = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.dir.cleanup()

    def run_isql(self, *statements):
        out, err = isql(self.server.port, statements, self.dir.name)
        lines = [line for line in out.splitlines() if line and not line.startswith("SQLRowCount")]
        return lines, err

    def test_temporal_types_and_wide_decimal(self):
        lines, err = self.run_isql(
            "select ColDate, ColTime, ColDatetime, ColSmalldatetime, ColDatetime2, "
            "ColDatetimeoffset, ColWideDecimal from dbo.AllTypes order by Id")
        self.assertEqual(lines[1:], [
            "2024-02-29|23:59:59.1234567|2024-02-29 13:14:15.997|2024-02-29 13:14:00|"
            "1-01-01 00:00:00.0000001|2024-02-29 13:14:15.1234567 +05:30|"
            "1234567890123456789012345678.0123456789",
            "1-01-01|00:00:00.0000000|1753-01-01 00:00:00.000|1900-01-01 00:00:00|"
            "9999-12-31 23:59:59.9999999|2000-01-01 00:00:00.0000000 -08:00|-0.0000000001",
            "||||||"], err)

    def test_dictionary_statements(self):
        lines, err = self.run_isql(
            "select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where left(schema_name,3)<>'db_'",
            "SELECT name AS DATABASENAME FROM master.dbo.sysdatabases",
            "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, "
            "CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA='dbo' "
            "and TABLE_NAME ='Orders'")
        self.assertEqual(lines, [
            "SCHEMA_NAME", "dbo", "guest", "INFORMATION_SCHEMA", "sys", "sales", "reporting",
            "DATABASENAME", "master", "tempdb", "model", "msdb", "shop", "archive",
            "COLUMN_NAME|DATA_TYPE|NUMERIC_PRECISION|NUMERIC_SCALE|CHARACTER_MAXIMUM_LENGTH",
            "OrderId|int|10|0|", "Customer|nvarchar|||100", "OrderDate|datetime|||",
            "Total|decimal|12|2|", "Note|varchar|||-1"], err)

    def test_prepared_statements_travel_as_rpc_and_are_logged(self):
        sql = "select top 2 N, Label from dbo.Numbers order by N desc"
        lines, err = self.run_isql(sql)
        self.assertEqual(lines, ["N|Label", "5000|row 5000", "4999|row 4999"], err)
        rpcs = [e for e in self.server.entries("rpc") if e.get("text") == sql]
        self.assertEqual([e["proc"] for e in rpcs], ["sp_prepexec"])

    def test_errors_reach_odbc_with_their_sqlstate(self):
        lines, err = self.run_isql("select Nope from dbo.Orders", "select * from sales.Nothing")
        text = "\n".join(lines) + err
        self.assertIn("[S0022][FreeTDS][SQL Server]Invalid column name 'Nope'.", text)
        self.assertIn("[S0002][FreeTDS][SQL Server]Invalid object name 'sales.Nothing'.", text)


class RawClient:
    """Just enough of a TDS client to do what FreeTDS's tools never do on demand:
    stop reading in the middle of a result and send an ATTENTION."""

    def __init__(self, port, version=0x74000004):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.send(0x12, b"\x01\x00\x06\x00\x01\xff\x02")  # ENCRYPTION: not supported
        self.read_message()
        self.send(0x10, self.login7(version))
        self.login_reply = self.read_message()

    @staticmethod
    def login7(version):
        def obfuscate(b):
            return bytes((((x << 4) & 0xF0) | (x >> 4)) ^ 0xA5 for x in b)
        fields = ["host", USER, PASSWORD, "raw", "server", "", "raw", "", "shop"]
        offset = 94
        table, data = b"", b""
        for k, text in enumerate(fields):
            value = text.encode("utf-16-le")
            if k == 2:
                value = obfuscate(value)
            table += struct.pack("<HH", offset + len(data), len(text))
            data += value
            if k == 8:
                table += b"\x00" * 6  # client id
        table += struct.pack("<HHHHHHI", offset + len(data), 0, offset + len(data), 0,
                             offset + len(data), 0, 0)
        fixed = struct.pack("<IIIIII4Bii", 94 + len(data), version, 4096, 7, 1, 0,
                            0xE0, 0x03, 0, 0, 0, 0x409)
        return fixed + table + data

    def send(self, kind, payload):
        self.sock.sendall(struct.pack(">BBHHBB", kind, 1, len(payload) + 8, 0, 1, 0) + payload)

    def batch(self, sql):
        headers = struct.pack("<IIHQI", 22, 18, 2, 0, 1)
        self.send(0x01, headers + sql.encode("utf-16-le"))

    def read_packet(self):
        header = self._recv(8)
        return header[1], self._recv(struct.unpack(">H", header[2:4])[0] - 8)

    def read_message(self):
        out = b""
        while True:
            status, payload = self.read_packet()
            out += payload
            if status & 1:
                return out

    def _recv(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError()
            data += chunk
        return data

    def close(self):
        self.sock.close()


def parse_int_varchar_rows(data):
    """Walks COLMETADATA and ROW tokens of a result whose columns are int not null
    (INT4) and varchar not null; returns the rows and the bytes after the last row."""
    assert data[0] == 0x81
    count = struct.unpack("<H", data[1:3])[0]
    pos, kinds = 3, []
    for _ in range(count):
        pos += 6  # user type, flags
        kind = data[pos]
        kinds.append(kind)
        pos += 1 if kind == 0x38 else 8  # INT4, or BIGVARCHR with length and collation
        pos += 1 + 2 * data[pos]  # column name
    rows = []
    while data[pos] == 0xD1:
        pos += 1
        row = []
        for kind in kinds:
            if kind == 0x38:
                row.append(struct.unpack("<i", data[pos:pos + 4])[0])
                pos += 4
            else:
                n = struct.unpack("<H", data[pos:pos + 2])[0]
                row.append(data[pos + 2:pos + 2 + n].decode("cp1252"))
                pos += 2 + n
        rows.append(row)
    return rows, data[pos:]


class RawProtocolTest(unittest.TestCase):
    def setUp(self):
        self.server = Server()

    def tearDown(self):
        self.server.stop()

    def test_attention_stops_a_streaming_result_at_a_token_boundary(self):
        client = RawClient(self.server.port)
        try:
            # About 1.5 million rows, far more than the socket buffers hold.
            client.batch("select a.N, a.Label, b.Label from dbo.Numbers a "
                         "cross join (select top 300 Label from dbo.Numbers) b")
            _, first = client.read_packet()
            client.send(0x06, b"")
            rest = client.read_message()
            self.assertLess(len(rest), 20_000_000)
            rows, tail = parse_int_varchar_rows(first + rest)
            self.assertGreater(len(rows), 0)
            self.assertEqual(rows[-1][1], "row %d" % rows[-1][0])
            self.assertEqual(tail, struct.pack("<BHHQ", 0xFD, 0x20, 0, 0))
            client.batch("select 41 + 1")
            reply = client.read_message()
            self.assertIn(struct.pack("<i", 42), reply)
            self.assertEqual(reply[-13:-8], struct.pack("<BHH", 0xFD, 0x10, 0xC1))
        finally:
            client.close()
        self.assertEqual([e["kind"] for e in self.server.entries()][-3:],
                         ["batch", "attention", "batch"])

    def test_attention_after_a_complete_reply_is_acknowledged_alone(self):
        client = RawClient(self.server.port)
        try:
            client.batch("select 1")
            client.read_message()
            client.send(0x06, b"")
            self.assertEqual(client.read_message(), struct.pack("<BHHQ", 0xFD, 0x20, 0, 0))
        finally:
            client.close()

    def test_tds_versions_before_7_3_are_refused(self):
        client = RawClient(self.server.port, version=0x71000001)
        try:
            self.assertIn("The test server speaks TDS 7.3 and 7.4 only.".encode("utf-16-le"),
                          client.login_reply)
        finally:
            client.close()
        out, err = tsql(self.server.port, "select @@spid\ngo\n", tds_version="7.3")
        self.assertRegex(out, r"\n5\d\n", out + err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
