"""The test server's database: user tables and views with SQL Server types, the
SQLite connection that holds their rows, and the system views (INFORMATION_SCHEMA,
sys.*, master.dbo.sysdatabases) generated from that description.

Every schema is an attached SQLite database of the same name, so "[dbo].[Orders]"
becomes "dbo"."Orders" for SQLite and column qualifiers keep working.  All access to
the SQLite connection goes through Catalog.lock.
"""

import datetime
import sqlite3
import threading

import sql_functions
from tds_types import COLLATION_NAME, SYSTEM_TYPE_IDS, TdsTypeError, TypeSpec, to_bytes
from tsql_text import SqlSyntaxError, matching_paren, split_top, tokenize

DEFAULT_VERSION = (
    "Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64) \n"
    "\tSep 24 2019 13:48:23 \n"
    "\tCopyright (C) 2019 Microsoft Corporation\n"
    "\tDeveloper Edition (64-bit) on Linux (Debian GNU/Linux 12 (bookworm)) <X64>")

BUILTIN_SCHEMAS = [("dbo", 1, "dbo"), ("guest", 2, "guest"),
                   ("INFORMATION_SCHEMA", 3, "INFORMATION_SCHEMA"), ("sys", 4, "sys")]
ROLE_SCHEMAS = ["db_owner", "db_accessadmin", "db_securityadmin", "db_ddladmin",
                "db_backupoperator", "db_datareader", "db_datawriter", "db_denydatareader",
                "db_denydatawriter"]
SYSTEM_DATABASES = ["master", "tempdb", "model", "msdb"]
# SQLite names of the namespaces that hold the system views.
MASTER_DB = "master"
SYSTEM_NAMESPACES = ("INFORMATION_SCHEMA", "sys", MASTER_DB)


class CatalogError(Exception):
    def __init__(self, number, message, state=1, klass=16):
        super().__init__(message)
        self.number, self.message, self.state, self.klass = number, message, state, klass


class Column:
    def __init__(self, name, type_spec, nullable=True, identity=False, default=None):
        self.name = name
        self.type = type_spec
        self.nullable = nullable
        self.identity = identity
        self.default = default  # as INFORMATION_SCHEMA shows it: "((0))", "(getdate())"
        self.default_tokens = None  # the T-SQL expression, for SQLite's DEFAULT


class Index:
    def __init__(self, name, columns, unique=False, primary_key=False, included=()):
        self.name = name
        self.columns = list(columns)
        self.unique = unique or primary_key
        self.primary_key = primary_key
        self.included = list(included)


class DbObject:
    """A table ("U"), a view ("V") or a system view ("S")."""

    def __init__(self, namespace, schema, name, kind, columns, object_id):
        self.namespace = namespace  # SQLite database name
        self.schema = schema
        self.name = name
        self.kind = kind
        self.columns = columns
        self.object_id = object_id
        self.indexes = []
        self.view_sql = None  # T-SQL text of a view
        self.created = datetime.datetime(2024, 1, 2, 3, 4, 5)

    def column(self, name):
        low = name.lower()
        for c in self.columns:
            if c.name.lower() == low:
                return c
        return None


def parse_column_definition(text_or_tokens):
    """Reads a column definition as in CREATE TABLE:
    "[Order Id] int identity(1,1) not null primary key default (0)".
    Returns (Column, is_primary_key, is_unique)."""
    toks = tokenize(text_or_tokens) if isinstance(text_or_tokens, str) else text_or_tokens
    if not toks or not toks[0].is_name:
        raise SqlSyntaxError(toks[0].text if toks else "")
    name = toks[0].value
    i = 1
    if i >= len(toks) or not toks[i].is_name:
        raise SqlSyntaxError(toks[i].text if i < len(toks) else name)
    type_words = [toks[i].value]
    i += 1
    while i < len(toks) and toks[i].kind == "word" and toks[i].lower in (
            "varying", "precision", "char", "character"):
        type_words.append(toks[i].value)
        i += 1
    type_text = " ".join(type_words)
    if i < len(toks) and toks[i].is_op("("):
        j = matching_paren(toks, i)
        type_text += "(" + ",".join(t.text for t in toks[i + 1:j] if not t.is_op(",")) + ")"
        i = j + 1
    try:
        tspec = TypeSpec.parse(type_text)
    except ValueError:
        raise CatalogError(2715, "Column, parameter, or variable #1: Cannot find data type "
                                 "%s." % type_text) from None
    col = Column(name, tspec)
    pk = unique = False
    while i < len(toks):
        t = toks[i]
        low = t.lower if t.kind == "word" else t.text
        if low == "not" and i + 1 < len(toks) and toks[i + 1].is_word("null"):
            col.nullable = False
            i += 2
        elif low == "null":
            col.nullable = True
            i += 1
        elif low == "identity":
            col.identity = True
            col.nullable = False
            i += 1
            if i < len(toks) and toks[i].is_op("("):
                i = matching_paren(toks, i) + 1
        elif low == "primary":
            pk = True
            col.nullable = False
            i += 2  # primary key
            while i < len(toks) and toks[i].is_word("clustered", "nonclustered"):
                i += 1
        elif low == "unique":
            unique = True
            i += 1
            while i < len(toks) and toks[i].is_word("clustered", "nonclustered"):
                i += 1
        elif low == "default":
            j = i + 1
            stop = ("not", "null", "primary", "unique", "constraint", "identity", "collate",
                    "check", "references")
            depth = 0
            while j < len(toks):
                if toks[j].is_op("("):
                    depth += 1
                elif toks[j].is_op(")"):
                    depth -= 1
                elif depth == 0 and toks[j].kind == "word" and toks[j].lower in stop:
                    break
                j += 1
            col.default = _default_text(toks[i + 1:j])
            col.default_tokens = toks[i + 1:j]
            i = j
        elif low == "constraint":
            i += 2
        elif low == "collate":
            i += 2
        elif low in ("check", "references"):
            # constraints the test server keeps no record of
            i += 1
            while i < len(toks) and not toks[i].is_op("("):
                i += 1
            if i < len(toks):
                i = matching_paren(toks, i) + 1
        else:
            raise SqlSyntaxError(t.text)
    return col, pk, unique


def _default_text(tokens):
    """COLUMN_DEFAULT as SQL Server reports it: "((0))" for a number, "('x')" for a
    string, "(getdate())" for an expression."""
    inner = tokens
    while len(inner) >= 2 and inner[0].is_op("(") and matching_paren(inner, 0) == len(inner) - 1:
        inner = inner[1:-1]
    text = ""
    for k, t in enumerate(inner):
        if k and t.is_name and inner[k - 1].is_name:
            text += " "
        text += t.text
    number = all(t.kind == "num" or t.is_op("-", "+") for t in inner)
    return "((%s))" % text if number else "(%s)" % text


class Catalog:
    def __init__(self, fixture):
        self.lock = threading.RLock()
        self.database = fixture.get("database", "tarvelo_test")
        self.other_databases = list(fixture.get("other_databases", []))
        self.version = fixture.get("version", DEFAULT_VERSION)
        self.server_name = fixture.get("server_name", "TDSTEST")
        logins = fixture.get("logins")
        if logins is None:
            logins = [{"user": fixture.get("user", "sa"), "password": fixture.get("password", "")}]
        self.logins = {entry["user"]: entry["password"] for entry in logins}
        # Requests whose text contains a given piece fail with the error given,
        # as a busy or broken server would answer them.
        self.failing_statements = [
            (rule["contains"], rule.get("number", 1222), rule.get("state", 51),
             rule.get("class", 16), rule.get("message", "Lock request time out period exceeded."))
            for rule in fixture.get("failing_statements", [])]
        self.conn = sqlite3.connect(":memory:", check_same_thread=False,
                                    isolation_level=None)
        self.conn.execute("PRAGMA foreign_keys=OFF")
        sql_functions.install(self.conn)
        self.attached = set()
        for ns in SYSTEM_NAMESPACES:
            self._attach(ns)
        self.schemas = []  # (name, schema_id, owner) in schema_id order
        for name, sid, owner in BUILTIN_SCHEMAS:
            self.schemas.append((name, sid, owner))
        next_id = 5
        for name in fixture.get("schemas", []):
            if self.schema_id(name) is None:
                if name in ROLE_SCHEMAS:
                    continue
                self.schemas.append((name, next_id, "dbo"))
                next_id += 1
        for k, name in enumerate(ROLE_SCHEMAS):
            self.schemas.append((name, 16384 + k if k < 4 else 16385 + k, name))
        self.objects = {}  # (schema lower, name lower) -> DbObject, insertion ordered
        self.next_object_id = 245575913
        self._system_objects = {}
        self._define_system_views()
        for tspec in fixture.get("tables", []):
            self._load_table(tspec)
        for tspec in fixture.get("views", []):
            self.create_view(tspec.get("schema", "dbo"), tspec["name"], tspec["sql"], refresh=False)
        self.refresh_metadata()

    # ----- schemas and names ------------------------------------------------
    def schema_id(self, name):
        for n, sid, _ in self.schemas:
            if n.lower() == name.lower():
                return sid
        return None

    def schema_name(self, name):
        for n, _, _ in self.schemas:
            if n.lower() == name.lower():
                return n
        return None

    def add_schema(self, name):
        if self.schema_id(name) is None:
            sid = max(s for _, s, _ in self.schemas if s < 16384) + 1
            self.schemas.append((name, sid, "dbo"))
            self.schemas.sort(key=lambda s: s[1])

    def databases(self):
        return SYSTEM_DATABASES + [self.database] + self.other_databases

    def _attach(self, namespace):
        if namespace.lower() not in self.attached:
            self.conn.execute("ATTACH DATABASE ':memory:' AS %s" % quote(namespace))
            self.attached.add(namespace.lower())

    def find(self, schema, name):
        key = (schema.lower(), name.lower())
        return self.objects.get(key) or self._system_objects.get(key)

    def resolve(self, parts):
        """Looks up a table name of one to four parts ("server.db.schema.name").
        Returns the object or None."""
        parts = list(parts)
        if len(parts) > 4 or not parts or not parts[-1]:
            return None
        name = parts[-1]
        schema = parts[-2] if len(parts) >= 2 else ""
        db = parts[-3] if len(parts) >= 3 else ""
        if db and db.lower() == "master":
            return self._system_objects.get(("master." + (schema or "dbo").lower(), name.lower())) \
                or self._system_objects.get((schema.lower(), name.lower()))
        if db and db.lower() not in [d.lower() for d in self.databases()]:
            return None
        if not schema:
            return self.find("dbo", name)
        return self.find(schema, name)

    # ----- user objects -----------------------------------------------------
    def _load_table(self, tspec):
        schema = tspec.get("schema", "dbo")
        columns = []
        pk_columns = list(tspec.get("primary_key", []))
        unique_columns = []
        for text in tspec["columns"]:
            col, pk, unique = parse_column_definition(text)
            columns.append(col)
            if pk:
                pk_columns.append(col.name)
            if unique:
                unique_columns.append(col.name)
        obj = self.create_table(schema, tspec["name"], columns, pk_columns,
                                tspec.get("pk_name"), refresh=False)
        for name in unique_columns:
            obj.indexes.append(Index("UQ_%s_%s" % (obj.name, name), [name], unique=True))
        for ix in tspec.get("indexes", []):
            obj.indexes.append(Index(ix["name"], ix["columns"], unique=ix.get("unique", False),
                                     included=ix.get("include", [])))
        rows = tspec.get("rows", [])
        if rows:
            self.insert_rows(obj, rows)
        for sql in ([tspec["fill"]] if isinstance(tspec.get("fill"), str) else tspec.get("fill", [])):
            self.conn.executescript(sql)

    def create_table(self, schema, name, columns, pk_columns=(), pk_name=None, refresh=True):
        with self.lock:
            real_schema = self.schema_name(schema)
            if real_schema is None or real_schema in ("sys", "INFORMATION_SCHEMA"):
                raise CatalogError(2760, "The specified schema name \"%s\" either does not "
                                         "exist or you do not have permission to use it." % schema)
            if self.find(real_schema, name) is not None:
                raise CatalogError(2714, "There is already an object named '%s' in the "
                                         "database." % name)
            seen = set()
            for c in columns:
                if c.name.lower() in seen:
                    raise CatalogError(2705, "Column names in each table must be unique. "
                                             "Column name '%s' in table '%s' is specified more "
                                             "than once." % (c.name, name))
                seen.add(c.name.lower())
            obj = DbObject(real_schema, real_schema, name, "U", columns, self._new_object_id())
            if pk_columns:
                for c in columns:
                    if c.name.lower() in [p.lower() for p in pk_columns]:
                        c.nullable = False
                obj.indexes.append(Index(pk_name or "PK_%s" % name, pk_columns, primary_key=True))
            self._attach(real_schema)
            defs = []
            identity_key = False
            for c in columns:
                decl = c.type.sqlite_declaration()
                if c.identity and [p.lower() for p in pk_columns] == [c.name.lower()]:
                    decl = "INTEGER PRIMARY KEY"  # SQLite numbers it like an identity
                    identity_key = True
                elif not c.nullable and not c.identity:
                    decl += " NOT NULL"
                if c.default_tokens:
                    from tsql_translate import Translator
                    expr = Translator(self, c.default_tokens).translate().sql
                    decl += " DEFAULT (%s)" % expr
                defs.append("%s %s" % (quote(c.name), decl))
            if pk_columns and not identity_key:
                defs.append("PRIMARY KEY (%s)" % ", ".join(quote(p) for p in pk_columns))
            self.conn.execute("CREATE TABLE %s.%s (%s)" % (quote(real_schema), quote(name),
                                                           ", ".join(defs)))
            self.objects[(real_schema.lower(), name.lower())] = obj
            if refresh:
                self.refresh_metadata()
            return obj

    def insert_rows(self, obj, rows):
        """Inserts fixture rows (JSON values; binary columns take "0x..." texts)."""
        placeholders = ", ".join("?" for _ in obj.columns)
        sql = "INSERT INTO %s.%s VALUES (%s)" % (quote(obj.namespace), quote(obj.name),
                                                 placeholders)
        values = []
        for row in rows:
            if len(row) != len(obj.columns):
                raise ValueError("row %r of %s has %d values for %d columns" % (
                    row, obj.name, len(row), len(obj.columns)))
            out = []
            for col, v in zip(obj.columns, row):
                if v is None:
                    if not col.nullable and not col.identity:
                        raise ValueError("NULL in not-null column %s.%s" % (obj.name, col.name))
                    out.append(None)
                    continue
                if col.type.is_binary:
                    v = to_bytes(v)
                elif col.type.name in ("decimal", "numeric", "money", "smallmoney") and \
                        col.type.sqlite_declaration() == "TEXT":
                    v = str(v)
                try:
                    col.type.encode(v)  # rejects values the column cannot hold
                except TdsTypeError as e:
                    raise ValueError("value %r of %s.%s: %s" % (v, obj.name, col.name,
                                                                  e.message)) from None
                out.append(v)
            values.append(out)
        with self.lock:
            self.conn.executemany(sql, values)

    def create_view(self, schema, name, sql, refresh=True):
        """A view keeps its T-SQL text; queries inline it as a derived table."""
        from tsql_describe import describe_query  # types the view's columns
        with self.lock:
            real_schema = self.schema_name(schema)
            if real_schema is None:
                raise CatalogError(2760, "The specified schema name \"%s\" either does not "
                                         "exist or you do not have permission to use it." % schema)
            if self.find(real_schema, name) is not None:
                raise CatalogError(2714, "There is already an object named '%s' in the "
                                         "database." % name)
            columns = describe_query(self, sql)
            obj = DbObject(real_schema, real_schema, name, "V", columns, self._new_object_id())
            obj.view_sql = sql
            self.objects[(real_schema.lower(), name.lower())] = obj
            if refresh:
                self.refresh_metadata()
            return obj

    def drop(self, schema, name, kind):
        with self.lock:
            obj = self.find(schema or "dbo", name)
            if obj is None or obj.kind != kind:
                what = "table" if kind == "U" else "view"
                raise CatalogError(3701, "Cannot drop the %s '%s', because it does not exist "
                                         "or you do not have permission." % (what, name))
            if kind == "U":
                self.conn.execute("DROP TABLE %s.%s" % (quote(obj.namespace), quote(obj.name)))
            del self.objects[(obj.schema.lower(), obj.name.lower())]
            self.refresh_metadata()

    def _new_object_id(self):
        self.next_object_id += 16000 + 17
        return self.next_object_id

    # ----- system views -------------------------------------------------------
    def _system_view(self, namespace, schema, name, columns):
        cols = []
        for text in columns:
            col, _, _ = parse_column_definition(text)
            cols.append(col)
        obj = DbObject(namespace, schema, name, "S", cols, -(len(self._system_objects) + 100))
        key_schema = schema.lower() if namespace != MASTER_DB else "master." + schema.lower()
        self._system_objects[(key_schema, name.lower())] = obj
        self.conn.execute("CREATE TABLE %s.%s (%s)" % (
            quote(namespace), quote(name),
            ", ".join("%s %s%s" % (quote(c.name), c.type.sqlite_declaration(),
                                   " COLLATE NOCASE" if c.type.is_character else "")
                      for c in cols)))

    def _define_system_views(self):
        sn = "sysname null"
        v = self._system_view
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "SCHEMATA", [
            "CATALOG_NAME nvarchar(128) null", "SCHEMA_NAME nvarchar(128) not null",
            "SCHEMA_OWNER nvarchar(128) null", "DEFAULT_CHARACTER_SET_CATALOG varchar(6) null",
            "DEFAULT_CHARACTER_SET_SCHEMA varchar(3) null",
            "DEFAULT_CHARACTER_SET_NAME nvarchar(128) null"])
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "TABLES", [
            "TABLE_CATALOG nvarchar(128) null", "TABLE_SCHEMA nvarchar(128) null",
            "TABLE_NAME sysname not null", "TABLE_TYPE varchar(10) null"])
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "VIEWS", [
            "TABLE_CATALOG nvarchar(128) null", "TABLE_SCHEMA nvarchar(128) null",
            "TABLE_NAME sysname not null", "VIEW_DEFINITION nvarchar(4000) null",
            "CHECK_OPTION varchar(7) null", "IS_UPDATABLE varchar(2) null"])
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "COLUMNS", [
            "TABLE_CATALOG nvarchar(128) null", "TABLE_SCHEMA nvarchar(128) null",
            "TABLE_NAME sysname not null", "COLUMN_NAME sysname null",
            "ORDINAL_POSITION int null", "COLUMN_DEFAULT nvarchar(4000) null",
            "IS_NULLABLE varchar(3) null", "DATA_TYPE nvarchar(128) null",
            "CHARACTER_MAXIMUM_LENGTH int null", "CHARACTER_OCTET_LENGTH int null",
            "NUMERIC_PRECISION tinyint null", "NUMERIC_PRECISION_RADIX smallint null",
            "NUMERIC_SCALE int null", "DATETIME_PRECISION smallint null",
            "CHARACTER_SET_CATALOG sysname null", "CHARACTER_SET_SCHEMA sysname null",
            "CHARACTER_SET_NAME sysname null", "COLLATION_CATALOG sysname null",
            "COLLATION_SCHEMA sysname null", "COLLATION_NAME sysname null",
            "DOMAIN_CATALOG sysname null", "DOMAIN_SCHEMA sysname null",
            "DOMAIN_NAME sysname null"])
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "TABLE_CONSTRAINTS", [
            "CONSTRAINT_CATALOG nvarchar(128) null", "CONSTRAINT_SCHEMA nvarchar(128) null",
            "CONSTRAINT_NAME sysname not null", "TABLE_CATALOG nvarchar(128) null",
            "TABLE_SCHEMA nvarchar(128) null", "TABLE_NAME sysname not null",
            "CONSTRAINT_TYPE varchar(11) null", "IS_DEFERRABLE varchar(2) not null",
            "INITIALLY_DEFERRED varchar(2) not null"])
        v("INFORMATION_SCHEMA", "INFORMATION_SCHEMA", "KEY_COLUMN_USAGE", [
            "CONSTRAINT_CATALOG nvarchar(128) null", "CONSTRAINT_SCHEMA nvarchar(128) null",
            "CONSTRAINT_NAME sysname not null", "TABLE_CATALOG nvarchar(128) null",
            "TABLE_SCHEMA nvarchar(128) null", "TABLE_NAME sysname not null",
            "COLUMN_NAME nvarchar(128) null", "ORDINAL_POSITION int not null"])
        v("sys", "sys", "schemas", ["name sysname not null", "schema_id int not null",
                                    "principal_id int null"])
        object_columns = [
            "name sysname not null", "object_id int not null", "principal_id int null",
            "schema_id int not null", "parent_object_id int not null", "type char(2) null",
            "type_desc nvarchar(60) null", "create_date datetime not null",
            "modify_date datetime not null", "is_ms_shipped bit not null",
            "is_published bit not null", "is_schema_published bit not null"]
        for name in ("objects", "tables", "views"):
            v("sys", "sys", name, object_columns)
        v("sys", "sys", "columns", [
            "object_id int not null", "name " + sn, "column_id int not null",
            "system_type_id tinyint not null", "user_type_id int not null",
            "max_length smallint not null", "precision tinyint not null",
            "scale tinyint not null", "collation_name " + sn, "is_nullable bit null",
            "is_ansi_padded bit not null", "is_rowguidcol bit not null",
            "is_identity bit not null", "is_computed bit not null",
            "default_object_id int not null"])
        v("sys", "sys", "indexes", [
            "object_id int not null", "name " + sn, "index_id int not null",
            "type tinyint not null", "type_desc nvarchar(60) null", "is_unique bit null",
            "data_space_id int null", "ignore_dup_key bit null", "is_primary_key bit null",
            "is_unique_constraint bit null", "fill_factor tinyint not null",
            "is_padded bit null", "is_disabled bit null", "is_hypothetical bit null",
            "allow_row_locks bit null", "allow_page_locks bit null", "has_filter bit null"])
        v("sys", "sys", "index_columns", [
            "object_id int not null", "index_id int not null", "index_column_id int not null",
            "column_id int not null", "key_ordinal tinyint not null",
            "partition_ordinal tinyint not null", "is_descending_key bit null",
            "is_included_column bit null"])
        v("sys", "sys", "types", [
            "name sysname not null", "system_type_id tinyint not null",
            "user_type_id int not null", "schema_id int not null",
            "max_length smallint not null", "precision tinyint not null",
            "scale tinyint not null", "is_nullable bit null", "is_user_defined bit not null"])
        v("sys", "sys", "databases", [
            "name sysname not null", "database_id int not null", "create_date datetime not null",
            "compatibility_level tinyint not null", "collation_name " + sn,
            "state_desc nvarchar(60) null"])
        v(MASTER_DB, "dbo", "sysdatabases", [
            "name " + sn, "dbid smallint null", "sid varbinary(85) null", "mode smallint null",
            "status int null", "status2 int null", "crdate datetime not null",
            "reserved datetime null", "category int null", "cmptlevel tinyint not null",
            "filename nvarchar(260) null", "version smallint null"])
        v(MASTER_DB, "sys", "databases", [
            "name sysname not null", "database_id int not null", "create_date datetime not null",
            "compatibility_level tinyint not null", "collation_name " + sn,
            "state_desc nvarchar(60) null"])

    def refresh_metadata(self):
        """Rewrites the system views from the object list (after every DDL)."""
        with self.lock:
            rows = {}

            def add(ns, table, values):
                rows.setdefault((ns, table), []).append(values)

            db = self.database
            for name, sid, owner in self.schemas:
                add("INFORMATION_SCHEMA", "SCHEMATA", (db, name, owner, None, None, "iso_1"))
                add("sys", "schemas", (name, sid, 1 if sid < 16384 else sid))
            created = "2024-01-02 03:04:05.000"
            for obj in self.objects.values():
                sid = self.schema_id(obj.schema)
                table_type = "BASE TABLE" if obj.kind == "U" else "VIEW"
                add("INFORMATION_SCHEMA", "TABLES", (db, obj.schema, obj.name, table_type))
                type_desc = "USER_TABLE" if obj.kind == "U" else "VIEW"
                obj_row = (obj.name, obj.object_id, None, sid, 0, obj.kind + " ", type_desc,
                           created, created, 0, 0, 0)
                add("sys", "objects", obj_row)
                add("sys", "tables" if obj.kind == "U" else "views", obj_row)
                if obj.kind == "V":
                    add("INFORMATION_SCHEMA", "VIEWS", (db, obj.schema, obj.name,
                                                        obj.view_sql[:4000], "NONE", "NO"))
                for pos, c in enumerate(obj.columns, 1):
                    t = c.type
                    add("INFORMATION_SCHEMA", "COLUMNS", (
                        db, obj.schema, obj.name, c.name, pos, c.default,
                        "YES" if c.nullable else "NO", t.name, t.char_max_length(),
                        t.char_octet_length(), t.numeric_precision(), t.numeric_precision_radix(),
                        t.numeric_scale(), t.datetime_precision(), None, None,
                        t.character_set_name(), None, None,
                        COLLATION_NAME if t.is_character else None, None, None, None))
                    add("sys", "columns", (
                        obj.object_id, c.name, pos, SYSTEM_TYPE_IDS[t.name],
                        SYSTEM_TYPE_IDS[t.name], t.max_length(), t.sys_precision(),
                        t.sys_scale(), COLLATION_NAME if t.is_character else None,
                        1 if c.nullable else 0, 1 if t.is_character or t.is_binary else 0, 0,
                        1 if c.identity else 0, 0, 0))
                if obj.kind != "U":
                    continue
                has_clustered = any(ix.primary_key for ix in obj.indexes)
                if not has_clustered:
                    add("sys", "indexes", (obj.object_id, None, 0, 0, "HEAP", 0, 1, 0, 0, 0, 0,
                                           0, 0, 0, 1, 1, 0))
                next_index_id = 2
                for ix in obj.indexes:
                    if ix.primary_key:
                        index_id, itype, desc = 1, 1, "CLUSTERED"
                    else:
                        index_id, itype, desc = next_index_id, 2, "NONCLUSTERED"
                        next_index_id += 1
                    add("sys", "indexes", (obj.object_id, ix.name, index_id, itype, desc,
                                           1 if ix.unique else 0, 1, 0,
                                           1 if ix.primary_key else 0, 0, 0, 0, 0, 0, 1, 1, 0))
                    listed = [(n, 0) for n in ix.columns] + [(n, 1) for n in ix.included]
                    for k, (col_name, included) in enumerate(listed, 1):
                        col_id = [c.name.lower() for c in obj.columns].index(col_name.lower()) + 1
                        add("sys", "index_columns", (obj.object_id, index_id, k, col_id,
                                                     0 if included else k, 0, 0, included))
                    if ix.primary_key or ix.unique:
                        kind = "PRIMARY KEY" if ix.primary_key else "UNIQUE"
                        add("INFORMATION_SCHEMA", "TABLE_CONSTRAINTS", (
                            db, obj.schema, ix.name, db, obj.schema, obj.name, kind, "NO", "NO"))
                        for k, col_name in enumerate(ix.columns, 1):
                            add("INFORMATION_SCHEMA", "KEY_COLUMN_USAGE", (
                                db, obj.schema, ix.name, db, obj.schema, obj.name,
                                obj.column(col_name).name, k))
            for name in sorted(SYSTEM_TYPE_IDS, key=lambda n: SYSTEM_TYPE_IDS[n]):
                t = TypeSpec.parse(name)
                add("sys", "types", (name, SYSTEM_TYPE_IDS[name], SYSTEM_TYPE_IDS[name], 4,
                                     t.max_length() if t.length is None else 8000,
                                     t.sys_precision(), t.sys_scale(), 1, 0))
            for dbid, name in enumerate(self.databases(), 1):
                add(MASTER_DB, "sysdatabases", (name, dbid, b"\x01", 0, 65544, 1090520064,
                                                created, created, 0, 150,
                                                "/var/opt/mssql/data/%s.mdf" % name, 904))
                for ns in ("sys", MASTER_DB):
                    add(ns, "databases", (name, dbid, created, 150, COLLATION_NAME, "ONLINE"))
            for key, obj in self._system_objects.items():
                table = (obj.namespace, obj.name)
                self.conn.execute("DELETE FROM %s.%s" % (quote(obj.namespace), quote(obj.name)))
                data = rows.get(table, [])
                if data:
                    marks = ", ".join("?" for _ in obj.columns)
                    self.conn.executemany("INSERT INTO %s.%s VALUES (%s)" % (
                        quote(obj.namespace), quote(obj.name), marks), data)


def quote(name):
    return '"%s"' % name.replace('"', '""')


def parse_create_table(tokens, i):
    """Reads the column list of CREATE TABLE starting at the "(" at i.
    Returns (columns, primary key column names, unique column lists, pk name)."""
    if i >= len(tokens) or not tokens[i].is_op("("):
        raise SqlSyntaxError(tokens[i].text if i < len(tokens) else "")
    close = matching_paren(tokens, i)
    columns, pk, uniques, pk_name = [], [], [], None
    for s, e in split_top(tokens, i + 1, close):
        part = tokens[s:e]
        if not part:
            raise SqlSyntaxError(")")
        constraint_name = None
        if part[0].is_word("constraint"):
            constraint_name = part[1].value
            part = part[2:]
        if part and part[0].is_word("primary", "unique") and (
                len(part) > 1 and (part[1].is_word("key", "clustered", "nonclustered") or
                                   part[1].is_op("("))):
            j = 0
            while j < len(part) and not part[j].is_op("("):
                j += 1
            close_j = matching_paren(part, j)
            names = [part[a].value for a, b in split_top(part, j + 1, close_j)]
            if part[0].is_word("primary"):
                pk, pk_name = names, constraint_name
            else:
                uniques.append(names)
            continue
        if part and part[0].is_word("foreign", "check"):
            continue
        col, is_pk, is_unique = parse_column_definition(part)
        columns.append(col)
        if is_pk:
            pk.append(col.name)
        if is_unique:
            uniques.append([col.name])
    return columns, pk, uniques, pk_name, close + 1
