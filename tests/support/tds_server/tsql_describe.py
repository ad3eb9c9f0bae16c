"""Result column description of a T-SQL select: names as SQL Server reports them
(the alias, or the column name as written, or empty for an unnamed expression) and
SQL Server types taken from the catalogue, literals, variables, CAST/CONVERT and
the common functions.  Columns it cannot type are typed later from their values.
"""

from tds_types import MAX, TypeSpec
from tsql_text import matching_paren, read_name_chain, split_top
from tsql_translate import NOT_ALIAS, _type_text

SELECT_LIST_END = {"from", "into", "where", "group", "having", "order", "union", "except",
                   "intersect", "option", "for"}
FROM_END = {"where", "group", "having", "order", "union", "except", "intersect", "option",
            "for"}
JOIN_WORDS = {"inner", "left", "right", "full", "cross", "outer", "join", "apply"}

SYSVAR_TYPES = {
    "version": "nvarchar(300)", "servername": "nvarchar(128)", "servicename": "nvarchar(128)",
    "language": "nvarchar(128)", "spid": "smallint", "rowcount": "int",
    "identity": "numeric(38,0)", "trancount": "int", "error": "int", "max_precision": "tinyint",
    "microsoftversion": "int", "datefirst": "tinyint", "textsize": "int", "options": "int",
    "fetch_status": "int", "procid": "int", "langid": "smallint", "nestlevel": "int",
    "lock_timeout": "int",
}
FUNCTION_TYPES = {
    "count": "int", "count_big": "bigint", "getdate": "datetime", "getutcdate": "datetime",
    "current_timestamp": "datetime", "sysdatetime": "datetime2(7)",
    "sysutcdatetime": "datetime2(7)", "sysdatetimeoffset": "datetimeoffset(7)",
    "newid": "uniqueidentifier", "len": "int", "datalength": "int", "charindex": "int",
    "year": "int", "month": "int", "day": "int", "db_name": "nvarchar(128)",
    "schema_name": "nvarchar(128)", "user_name": "nvarchar(128)",
    "suser_sname": "nvarchar(128)", "suser_name": "nvarchar(128)",
    "object_name": "nvarchar(128)", "host_name": "nvarchar(128)", "app_name": "nvarchar(128)",
    "object_id": "int", "db_id": "smallint", "schema_id": "int", "current_user": "nvarchar(128)",
    "system_user": "nvarchar(128)",
}
FIRST_ARG_FUNCTIONS = {"isnull", "coalesce", "nullif", "min", "max", "sum", "avg", "abs",
                       "round", "floor", "ceiling", "upper", "lower", "ltrim", "rtrim", "trim",
                       "left", "right", "substring", "replace", "reverse"}


class ResultColumn:
    def __init__(self, name, type_spec, nullable=True, identity=False, table_parts=None,
                 from_table=False):
        self.name = name
        self.type = type_spec
        self.nullable = nullable
        self.identity = identity
        self.table_parts = table_parts or []
        self.from_table = from_table

    def renamed(self, name):
        return ResultColumn(name, self.type, self.nullable, self.identity, self.table_parts,
                            self.from_table)


class _Source:
    def __init__(self, alias, name, columns):
        self.alias = alias
        self.name = name
        self.columns = columns


class Describer:
    """var_types: lower-case variable name -> TypeSpec; ctes: name -> columns."""

    def __init__(self, catalog, var_types=None, ctes=None):
        self.catalog = catalog
        self.var_types = var_types or {}
        self.ctes = dict(ctes or {})

    # ----- statements -------------------------------------------------------
    def describe_statement(self, tokens):
        """Columns of a select statement (optionally led by WITH); None when unknown."""
        i = 0
        if tokens and tokens[0].is_word("with"):
            i = self._read_ctes(tokens, 1)
        if i < len(tokens) and tokens[i].is_word("select"):
            return self.describe_select(tokens, i, len(tokens))
        return None

    def _read_ctes(self, toks, i):
        while i < len(toks):
            name = toks[i].value.lower()
            i += 1
            col_names = None
            if toks[i].is_op("("):
                j = matching_paren(toks, i)
                col_names = [toks[a].value for a, b in split_top(toks, i + 1, j)]
                i = j + 1
            if not toks[i].is_word("as") or not toks[i + 1].is_op("("):
                return i
            j = matching_paren(toks, i + 1)
            cols = self.describe_select(toks, i + 2, j) or []
            if col_names:
                cols = [c.renamed(n) for c, n in zip(cols, col_names)]
            self.ctes[name] = cols
            i = j + 1
            if i < len(toks) and toks[i].is_op(","):
                i += 1
                continue
            return i
        return i

    def describe_select(self, toks, start, end):
        i = start + 1
        while i < end and toks[i].is_word("distinct", "all"):
            i += 1
        if i < end and toks[i].is_word("top"):
            i += 1
            i = matching_paren(toks, i) + 1 if toks[i].is_op("(") else i + 1
            while i < end and toks[i].is_word("percent", "with", "ties"):
                i += 1
        list_start = i
        list_end = _find_depth0(toks, i, end, SELECT_LIST_END)
        sources = []
        if list_end < end and toks[list_end].is_word("from"):
            from_end = _find_depth0(toks, list_end + 1, end, FROM_END)
            sources = self._sources(toks, list_end + 1, from_end)
        columns = []
        for s, e in split_top(toks, list_start, list_end):
            if s >= e:
                return None
            columns.extend(self._item(toks, s, e, sources))
        return columns

    # ----- FROM -------------------------------------------------------------
    def _sources(self, toks, s, e):
        sources = []
        outer = False
        i = s
        while i < e:
            t = toks[i]
            if t.is_op(","):
                i += 1
                continue
            if t.kind == "word" and t.lower in JOIN_WORDS:
                outer = outer or t.lower in ("left", "right", "full", "outer")
                i += 1
                continue
            if t.is_word("on"):
                i += 1
                depth = 0
                while i < e:
                    u = toks[i]
                    if u.is_op("("):
                        depth += 1
                    elif u.is_op(")"):
                        depth -= 1
                    elif depth == 0 and (u.is_op(",") or
                                         u.kind == "word" and u.lower in JOIN_WORDS):
                        break
                    i += 1
                continue
            if t.is_op("("):
                j = matching_paren(toks, i)
                if j > i + 1 and toks[i + 1].is_word("select", "with"):
                    cols = Describer(self.catalog, self.var_types, self.ctes).describe_statement(
                        toks[i + 1:j]) or []
                    i, alias = _read_alias(toks, j + 1, e)
                    sources.append(_Source(alias, alias, cols))
                else:
                    sources.extend(self._sources(toks, i + 1, j))
                    i = j + 1
                continue
            if t.is_name:
                parts, j = read_name_chain(toks, i)
                cols, table_name, parts_out = self._object_columns(parts)
                i, alias = _read_alias(toks, j, e)
                if i < e and toks[i].is_word("with") and i + 1 < e and toks[i + 1].is_op("("):
                    i = matching_paren(toks, i + 1) + 1
                sources.append(_Source(alias or table_name, table_name, cols))
                continue
            i += 1
        if outer:
            for src in sources:
                src.columns = [ResultColumn(c.name, c.type, True, c.identity, c.table_parts,
                                            c.from_table) for c in src.columns]
        return sources

    def _object_columns(self, parts):
        if len(parts) == 1 and parts[0].lower() in self.ctes:
            return self.ctes[parts[0].lower()], parts[0], []
        obj = self.catalog.resolve(parts)
        if obj is None:
            return [], parts[-1], []
        table_parts = [obj.schema, obj.name]
        return [ResultColumn(c.name, c.type, c.nullable, c.identity, table_parts, True)
                for c in obj.columns], obj.name, table_parts

    # ----- select list --------------------------------------------------------
    def _item(self, toks, s, e, sources):
        item = toks[s:e]
        if len(item) == 1 and item[0].is_op("*"):
            return [c for src in sources for c in src.columns]
        if len(item) >= 3 and item[-1].is_op("*") and item[-2].is_op("."):
            qualifier = item[-3].value.lower()
            for src in sources:
                if (src.alias or "").lower() == qualifier or (src.name or "").lower() == qualifier:
                    return list(src.columns)
            return [ResultColumn(None, None)]
        alias = None
        expr = item
        if len(item) >= 3 and item[0].is_name and item[1].is_op("="):
            alias, expr = item[0].value, item[2:]
        else:
            as_at = _find_depth0(item, 0, len(item), {"as"})
            if as_at < len(item) and as_at + 1 < len(item):
                alias, expr = item[as_at + 1].value, item[:as_at]
            elif (len(item) >= 2 and item[-1].kind in ("word", "ident", "str")
                  and not item[-2].is_op(".") and not (item[-1].kind == "word" and
                                                       item[-1].lower in NOT_ALIAS)
                  and not _is_operator_before(item[-2])):
                alias, expr = item[-1].value, item[:-1]
        col = self._expr(expr, sources)
        if col is None:
            return [ResultColumn(alias if alias is not None else "", None)]
        name, tspec, nullable, identity, table_parts, from_table = col
        return [ResultColumn(alias if alias is not None else (name or ""), tspec, nullable,
                             identity, table_parts, from_table)]

    def _expr(self, expr, sources):
        """(name as written or None, TypeSpec or None, nullable, identity, table parts,
        from a table column) or None."""
        while len(expr) >= 2 and expr[0].is_op("(") and matching_paren(expr, 0) == len(expr) - 1:
            if expr[1].is_word("select"):
                cols = Describer(self.catalog, self.var_types, self.ctes).describe_select(
                    expr, 1, len(expr) - 1)
                if cols:
                    return None, cols[0].type, True, False, [], False
                return None
            expr = expr[1:-1]
        if not expr:
            return None
        t = expr[0]
        if len(expr) == 1:
            if t.kind == "var":
                return None, self.var_types.get(t.value.lower()), True, False, [], False
            if t.kind == "sysvar":
                text = SYSVAR_TYPES.get(t.value)
                return None, TypeSpec.parse(text) if text else None, True, False, [], False
            if t.kind in ("str", "nstr"):
                name = "varchar" if t.kind == "str" else "nvarchar"
                limit = 8000 if t.kind == "str" else 4000
                n = len(t.value)
                tspec = TypeSpec(name, MAX if n > limit else max(n, 1))
                return None, tspec, False, False, [], False
            if t.kind == "num":
                return None, _number_type(t.text), False, False, [], False
            if t.kind == "hex":
                tspec = TypeSpec("varbinary", max(1, (len(t.value) + 1) // 2))
                return None, tspec, False, False, [], False
            if t.is_word("null"):
                return None, TypeSpec("int"), True, False, [], False
            if t.kind == "word" and t.lower in ("current_timestamp", "current_user", "system_user"):
                return None, TypeSpec.parse(FUNCTION_TYPES[t.lower]), False, False, [], False
        if len(expr) == 2 and expr[0].is_op("-", "+") and expr[1].kind == "num":
            return None, _number_type(expr[1].text), False, False, [], False
        if t.is_name:
            parts, j = read_name_chain(expr, 0)
            if j == len(expr) and parts and parts[-1]:
                return self._column(parts, sources)
            if len(expr) > 1 and expr[1].is_op("(") and matching_paren(expr, 1) == len(expr) - 1:
                return self._function(t.lower if t.kind == "word" else t.value.lower(), expr,
                                      sources)
            if t.is_word("case"):
                return self._case(expr, sources)
        return None

    def _column(self, parts, sources):
        name = parts[-1]
        qualifier = parts[-2].lower() if len(parts) >= 2 else None
        for src in sources:
            if qualifier is not None and (src.alias or "").lower() != qualifier and \
                    (src.name or "").lower() != qualifier:
                continue
            for c in src.columns:
                if c.name and c.name.lower() == name.lower():
                    return name, c.type, c.nullable, c.identity, c.table_parts, c.from_table
        return name, None, True, False, [], False

    def _function(self, fname, expr, sources):
        close = len(expr) - 1
        args = split_top(expr, 2, close)
        if fname in ("cast", "try_cast"):
            as_at = _find_depth0(expr, 2, close, {"as"})
            tspec = _parse_type(expr[as_at + 1:close])
            return None, tspec, True, False, [], False
        if fname in ("convert", "try_convert"):
            tspec = _parse_type(expr[args[0][0]:args[0][1]])
            return None, tspec, True, False, [], False
        if fname in FUNCTION_TYPES:
            return None, TypeSpec.parse(FUNCTION_TYPES[fname]), fname not in (
                "count", "count_big"), False, [], False
        if fname in FIRST_ARG_FUNCTIONS and args and args[0][1] > args[0][0]:
            inner = self._expr(expr[args[0][0]:args[0][1]], sources)
            if inner is not None:
                return None, inner[1], True, False, [], False
        if fname == "iif" and len(args) >= 2:
            inner = self._expr(expr[args[1][0]:args[1][1]], sources)
            if inner is not None:
                return None, inner[1], True, False, [], False
        if fname == "dateadd" and len(args) == 3:
            inner = self._expr(expr[args[2][0]:args[2][1]], sources)
            if inner is not None:
                return None, inner[1], True, False, [], False
        if fname in ("datediff", "datepart"):
            return None, TypeSpec("int"), True, False, [], False
        return None

    def _case(self, expr, sources):
        then_at = _find_depth0(expr, 1, len(expr), {"then"})
        if then_at >= len(expr):
            return None
        stop = _find_depth0(expr, then_at + 1, len(expr), {"when", "else", "end"})
        inner = self._expr(expr[then_at + 1:stop], sources)
        if inner is None:
            return None
        return None, inner[1], True, False, [], False


def _find_depth0(toks, start, end, words):
    depth = 0
    for i in range(start, end):
        t = toks[i]
        if t.is_op("("):
            depth += 1
        elif t.is_op(")"):
            depth -= 1
        elif depth == 0 and t.kind == "word" and t.lower in words:
            return i
    return end


def _read_alias(toks, i, e):
    if i < e and toks[i].is_word("as") and i + 1 < e:
        return i + 2, toks[i + 1].value
    if i < e and (toks[i].kind == "ident" or toks[i].kind == "word" and
                  toks[i].lower not in NOT_ALIAS and toks[i].lower not in JOIN_WORDS):
        return i + 1, toks[i].value
    return i, None


def _is_operator_before(t):
    return t.kind == "op" and t.text in ("+", "-", "*", "/", "%", "=", "<", ">", "<>", "!=",
                                         "<=", ">=", "&", "|", "^", "||")


def _number_type(text):
    if "e" in text.lower():
        return TypeSpec("float")
    if "." in text:
        whole, frac = text.split(".", 1)
        whole = whole.lstrip("0")
        scale = len(frac)
        precision = max(len(whole) + scale, 1)
        return TypeSpec("numeric", precision=min(precision, 38), scale=min(scale, 38))
    v = int(text)
    if v < 2**31:
        return TypeSpec("int")
    return TypeSpec("numeric", precision=min(len(text.lstrip("0")), 38), scale=0)


def _parse_type(tokens):
    try:
        return TypeSpec.parse(_type_text(tokens))
    except ValueError:
        return None


def describe_query(catalog, sql):
    """Columns of a view definition; columns it cannot type are typed from the rows
    the query gives now, as nvarchar(4000) when it gives none."""
    from tsql_text import split_statements
    statements = split_statements(sql)
    cols = Describer(catalog).describe_statement(statements[0].tokens) or []
    untyped = [k for k, c in enumerate(cols) if c.type is None]
    if untyped or not cols:
        from tsql_translate import Translator
        from tds_types import describe_value_type
        tr = Translator(catalog, statements[0].tokens).translate()
        with catalog.lock:
            cur = catalog.conn.execute(tr.sql)
            names = [d[0] for d in cur.description]
            rows = cur.fetchall()
        if not cols:
            cols = [ResultColumn(n, None) for n in names]
        for k, c in enumerate(cols):
            if c.type is None:
                values = [r[k] for r in rows if r[k] is not None]
                c.type = describe_value_type(values[0]) if values else TypeSpec("nvarchar", 4000)
                c.nullable = True
    from catalog import Column
    return [Column(c.name, c.type, c.nullable, c.identity) for c in cols]
