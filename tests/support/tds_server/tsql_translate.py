"""Translation of one T-SQL statement into SQLite.

What changes: [bracketed] names become "quoted" ones, table names are resolved
against the catalogue (schema = attached SQLite database, views inlined as derived
tables, "master.dbo.x" to the master namespace), "select top N" becomes LIMIT N at
the end of that select, N'..' and 0x.. literals, CAST/CONVERT and the SQL Server
functions SQLite lacks, @variables become SQLite parameters and @@variables bound
values.  A table that does not exist is reported as SQL Server's error 208 with
the name as written in the statement.
"""

from catalog import CatalogError, quote
from tsql_text import SqlSyntaxError, matching_paren, read_name_chain, split_top

# Words after which no table alias can follow.
NOT_ALIAS = {
    "where", "join", "inner", "left", "right", "full", "cross", "outer", "on", "group",
    "order", "having", "union", "except", "intersect", "with", "option", "for", "pivot",
    "unpivot", "apply", "natural", "into", "values", "set", "select", "from", "and", "or",
    "not", "limit", "tablesample", "output", "default", "go", "when", "then", "else", "end",
    "as", "is", "in", "between", "like", "exists", "top", "distinct", "all", "null",
}
CLAUSE_END = {"where", "group", "order", "having", "union", "except", "intersect", "option",
              "for", "on", "set", "values", "pivot", "unpivot", "output", "select"}
RENAMED_FUNCTIONS = {
    "left": "tds_left", "right": "tds_right", "len": "tds_len", "isnull": "ifnull",
    "getdate": "tds_getdate", "getutcdate": "tds_getutcdate", "sysdatetime": "tds_sysdatetime",
    "sysutcdatetime": "tds_sysutcdatetime", "sysdatetimeoffset": "tds_sysdatetimeoffset",
    "newid": "tds_newid", "count_big": "count", "datalength": "tds_datalength",
    "charindex": "tds_charindex", "year": "tds_year", "month": "tds_month", "day": "tds_day",
    "ceiling": "ceil",
}
# Functions without arguments that read the session.
SESSION_FUNCTIONS = {"db_name": "db_name", "user_name": "user_name",
                     "suser_sname": "user_name", "suser_name": "user_name",
                     "current_user": "user_name", "system_user": "user_name",
                     "host_name": "host_name", "app_name": "app_name",
                     "schema_name": "schema_name"}


class UnsupportedStatement(Exception):
    pass


class Translation:
    def __init__(self):
        self.sql = ""
        self.sysvars = set()
        self.variables = set()


def collect_cte_names(tokens):
    names = set()
    for k in range(len(tokens) - 2):
        if tokens[k].is_name and tokens[k + 1].is_word("as") and tokens[k + 2].is_op("("):
            names.add(tokens[k].value.lower())
        if tokens[k].is_name and tokens[k + 1].is_op("(") and (k == 0 or tokens[k - 1].is_word(
                "with") or tokens[k - 1].is_op(",")):
            j = matching_paren(tokens, k + 1)
            if j + 1 < len(tokens) and tokens[j + 1].is_word("as"):
                names.add(tokens[k].value.lower())
    return names


class _Frame:
    def __init__(self):
        self.expect_table = False
        self.in_from = False
        self.top = None


class Translator:
    def __init__(self, catalog, tokens, cte_names=None):
        self.catalog = catalog
        self.tokens = tokens
        self.cte_names = collect_cte_names(tokens) if cte_names is None else cte_names
        self.result = Translation()

    def translate(self, start=0, end=None):
        self.result.sql = self.range(start, len(self.tokens) if end is None else end)
        return self.result

    def range(self, start, end):
        toks = self.tokens
        out = []
        stack = [_Frame()]
        i = start
        while i < end:
            t = toks[i]
            f = stack[-1]
            nxt = toks[i + 1] if i + 1 < end else None
            if t.is_op("("):
                if f.expect_table:
                    f.expect_table = False
                stack.append(_Frame())
                out.append("(")
                i += 1
                continue
            if t.is_op(")"):
                if f.top is not None:
                    out.append("LIMIT " + f.top)
                if len(stack) > 1:
                    stack.pop()
                out.append(")")
                i += 1
                continue
            if t.kind == "word":
                low = t.lower
                if low == "select":
                    i = self._select_head(i, end, f, out)
                    continue
                if low in ("union", "except", "intersect") and f.top is not None:
                    out.append("LIMIT " + f.top)
                    f.top = None
                if low in ("from", "join", "into", "update", "apply"):
                    f.expect_table = not (nxt is not None and nxt.is_op("("))
                    f.in_from = low in ("from", "join", "apply")
                    out.append(t.text)
                    i += 1
                    continue
                if low == "delete" and nxt is not None and nxt.is_name and not nxt.is_word("from"):
                    f.expect_table = True
                    out.append(t.text)
                    i += 1
                    continue
                if low in CLAUSE_END:
                    f.in_from = False
                    f.expect_table = False
                if low == "with" and nxt is not None and nxt.is_op("(") and f.in_from:
                    i = matching_paren(toks, i + 1) + 1  # table hints such as (nolock)
                    continue
                if nxt is not None and nxt.is_op("(") and low in (
                        "cast", "convert", "try_cast", "try_convert"):
                    i = self._cast(i, low, out)
                    continue
                if nxt is not None and nxt.is_op("(") and low in RENAMED_FUNCTIONS:
                    out.append(RENAMED_FUNCTIONS[low])
                    i += 1
                    continue
                called = nxt is not None and nxt.is_op("(") and i + 2 < end and \
                    toks[i + 2].is_op(")")
                if low in SESSION_FUNCTIONS and (called or low in ("current_user", "system_user")):
                    name = SESSION_FUNCTIONS[low]
                    self.result.sysvars.add(name)
                    out.append("@__sys_" + name)
                    i += 3 if called else 1
                    continue
                if low == "current_timestamp":
                    out.append("tds_getdate()")
                    i += 1
                    continue
            if t.is_name and f.expect_table:
                i = self._table_ref(i, end, out)
                f.expect_table = False
                continue
            if t.is_op(",") and f.in_from:
                f.expect_table = True
            if t.is_op("+") and self._next_to_string(i, start, end):
                out.append("||")  # T-SQL concatenates strings with +
                i += 1
                continue
            out.append(self._token_text(t))
            i += 1
        if stack[-1].top is not None:
            out.append("LIMIT " + stack[-1].top)
        return " ".join(out)

    def _next_to_string(self, i, start, end):
        toks = self.tokens
        before = toks[i - 1] if i > start else None
        after = toks[i + 1] if i + 1 < end else None
        return any(t is not None and t.kind in ("str", "nstr") for t in (before, after))

    def _token_text(self, t):
        if t.kind == "ident":
            return quote(t.value)
        if t.kind in ("str", "nstr"):
            return "'" + t.value.replace("'", "''") + "'"
        if t.kind == "hex":
            digits = t.value if len(t.value) % 2 == 0 else "0" + t.value
            return "X'" + digits + "'"
        if t.kind == "var":
            self.result.variables.add(t.value.lower())
            return "@" + t.value.lower()
        if t.kind == "sysvar":
            self.result.sysvars.add(t.value)
            return "@__sys_" + t.value
        if t.kind == "word" and t.value.startswith("#"):
            raise UnsupportedStatement("temporary tables")
        if t.is_op("!<"):
            return ">="
        if t.is_op("!>"):
            return "<="
        return t.text

    def _select_head(self, i, end, frame, out):
        """Emits SELECT [DISTINCT] and moves TOP to the select's LIMIT."""
        toks = self.tokens
        out.append("SELECT")
        i += 1
        while i < end and toks[i].is_word("distinct", "all"):
            out.append(toks[i].text)
            i += 1
        if i < end and toks[i].is_word("top"):
            i += 1
            if i < end and toks[i].is_op("("):
                j = matching_paren(toks, i)
                limit = "(" + Translator(self.catalog, toks, self.cte_names).merge_into(
                    self.result).range(i + 1, j) + ")"
                i = j + 1
            elif i < end and toks[i].kind in ("num", "var"):
                limit = self._token_text(toks[i])
                i += 1
            else:
                raise SqlSyntaxError("top")
            if i < end and toks[i].is_word("percent"):
                raise UnsupportedStatement("TOP ... PERCENT")
            if i + 1 < end and toks[i].is_word("with") and toks[i + 1].is_word("ties"):
                i += 2
            frame.top = limit
        frame.in_from = False
        frame.expect_table = False
        return i

    def merge_into(self, result):
        self.result = result
        return self

    def _cast(self, i, low, out):
        toks = self.tokens
        close = matching_paren(toks, i + 1)
        fn = "tds_try_cast" if low.startswith("try_") else "tds_cast"
        sub = Translator(self.catalog, toks, self.cte_names).merge_into(self.result)
        if low.endswith("cast"):
            depth, k = 0, None
            for j in range(i + 2, close):
                if toks[j].is_op("("):
                    depth += 1
                elif toks[j].is_op(")"):
                    depth -= 1
                elif depth == 0 and toks[j].is_word("as"):
                    k = j
            if k is None:
                raise SqlSyntaxError(toks[close].text)
            expr, type_range = (i + 2, k), (k + 1, close)
        else:
            parts = split_top(toks, i + 2, close)
            if len(parts) < 2:
                raise SqlSyntaxError(toks[close].text)
            type_range, expr = parts[0], parts[1]
        type_text = _type_text(toks[type_range[0]:type_range[1]])
        out.append("%s(%s, '%s')" % (fn, sub.range(*expr), type_text))
        return close + 1

    def _table_ref(self, i, end, out):
        toks = self.tokens
        parts, j = read_name_chain(toks, i)
        original = ".".join(parts)
        obj = self.catalog.resolve(parts)
        if obj is None:
            if len(parts) == 1 and parts[0].lower() in self.cte_names:
                out.append(quote(parts[0]))
                return j
            raise CatalogError(208, "Invalid object name '%s'." % original)
        if obj.kind == "V":
            view = Translator(self.catalog, _view_tokens(obj)).merge_into(self.result)
            out.append("(" + view.range(0, len(view.tokens)) + ")")
            if not _alias_follows(toks, j, end):
                out.append("AS " + quote(obj.name))
            return j
        out.append("%s.%s" % (quote(obj.namespace), quote(obj.name)))
        return j


def _alias_follows(toks, j, end):
    if j >= end:
        return False
    t = toks[j]
    if t.kind == "ident":
        return True
    return t.kind == "word" and (t.lower == "as" or t.lower not in NOT_ALIAS)


def _type_text(tokens):
    text = ""
    for t in tokens:
        if t.kind == "ident":
            text += t.value
        elif t.is_op(","):
            text += ","
        elif text and t.is_name and text[-1].isalnum():
            text += " " + t.text
        else:
            text += t.text
    return text


def _view_tokens(obj):
    from tsql_text import split_statements
    if getattr(obj, "_tokens", None) is None:
        statements = split_statements(obj.view_sql)
        if len(statements) != 1:
            raise UnsupportedStatement("view %s must be one select" % obj.name)
        obj._tokens = statements[0].tokens
    return obj._tokens
