"""Lexing of T-SQL batches and splitting them into statements.

T-SQL needs no separator between statements, so a batch is cut at ";" and before
the keywords that start a statement ("declare @n int select @n = 1 select ...").
"""

import re

_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>--[^\n]*|/\*)
  | (?P<nstr>[Nn]'(?:[^']|'')*')
  | (?P<str>'(?:[^']|'')*')
  | (?P<bracket>\[(?:[^\]]|\]\])*\])
  | (?P<dquote>"(?:[^"]|"")*")
  | (?P<hex>0[xX][0-9A-Fa-f]*)
  | (?P<num>(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)
  | (?P<sysvar>@@[A-Za-z_][A-Za-z0-9_]*)
  | (?P<var>@[A-Za-z0-9_#@$]+)
  | (?P<word>[A-Za-z_#\u00C0-\uFFFF][A-Za-z0-9_#@$\u00C0-\uFFFF]*)
  | (?P<op><>|!=|<=|>=|!<|!>|::|\|\||[-+*/%=<>(),.;&|^~!:{}?])
""", re.VERBOSE)


class SqlSyntaxError(Exception):
    def __init__(self, near):
        super().__init__("Incorrect syntax near '%s'." % near)
        self.near = near


class Token:
    __slots__ = ("kind", "text", "value", "start", "end")

    def __init__(self, kind, text, value, start, end):
        self.kind = kind      # word, ident, str, nstr, num, hex, var, sysvar, op
        self.text = text      # as written
        self.value = value    # name without quotes, string content, ...
        self.start = start
        self.end = end

    def is_word(self, *words):
        return self.kind == "word" and self.value.lower() in words

    def is_op(self, *ops):
        return self.kind == "op" and self.text in ops

    @property
    def is_name(self):
        return self.kind in ("word", "ident")

    @property
    def lower(self):
        return self.value.lower() if isinstance(self.value, str) else self.value

    def __repr__(self):
        return "Token(%s,%r)" % (self.kind, self.text)


def tokenize(text):
    tokens = []
    pos = 0
    n = len(text)
    while pos < n:
        m = _TOKEN.match(text, pos)
        if not m:
            raise SqlSyntaxError(text[pos:pos + 10].split()[0] if text[pos:].strip() else "")
        kind = m.lastgroup
        s = m.group(0)
        if kind == "comment" and s == "/*":
            depth, i = 1, pos + 2
            while depth and i < n:
                if text.startswith("/*", i):
                    depth, i = depth + 1, i + 2
                elif text.startswith("*/", i):
                    depth, i = depth - 1, i + 2
                else:
                    i += 1
            if depth:
                raise SqlSyntaxError("*")
            pos = i
            continue
        end = m.end()
        if kind in ("ws", "comment"):
            pos = end
            continue
        if kind == "str":
            tokens.append(Token("str", s, s[1:-1].replace("''", "'"), pos, end))
        elif kind == "nstr":
            tokens.append(Token("nstr", s, s[2:-1].replace("''", "'"), pos, end))
        elif kind == "bracket":
            tokens.append(Token("ident", s, s[1:-1].replace("]]", "]"), pos, end))
        elif kind == "dquote":
            tokens.append(Token("ident", s, s[1:-1].replace('""', '"'), pos, end))
        elif kind == "hex":
            tokens.append(Token("hex", s, s[2:], pos, end))
        elif kind == "var":
            tokens.append(Token("var", s, s[1:], pos, end))
        elif kind == "sysvar":
            tokens.append(Token("sysvar", s, s[2:].lower(), pos, end))
        else:
            tokens.append(Token(kind, s, s, pos, end))
        pos = end
    # An unterminated quote never matches a token pattern; report it like the server.
    return tokens


STATEMENT_STARTERS = {
    "select", "declare", "set", "print", "exec", "execute", "use", "insert", "update",
    "delete", "create", "drop", "alter", "truncate", "raiserror", "throw", "commit",
    "rollback", "begin", "save", "return", "waitfor", "if", "while", "grant", "revoke",
    "dbcc", "kill", "checkpoint", "reconfigure", "deny", "merge", "bulk",
}


class Statement:
    """The tokens of one statement and where it stands in the batch."""

    def __init__(self, tokens, batch_text):
        self.tokens = tokens
        self.batch_text = batch_text

    @property
    def text(self):
        return self.batch_text[self.tokens[0].start:self.tokens[-1].end]

    @property
    def line(self):
        return self.batch_text.count("\n", 0, self.tokens[0].start) + 1

    @property
    def first(self):
        return self.tokens[0].lower if self.tokens[0].kind == "word" else ""


def split_statements(text):
    tokens = tokenize(text)
    statements, current = [], []
    depth = 0
    seen_select = False  # a select at depth 0 in the current statement

    def flush():
        nonlocal current, seen_select
        if current:
            statements.append(Statement(current, text))
        current, seen_select = [], False

    for tok in tokens:
        if tok.is_op("("):
            depth += 1
        elif tok.is_op(")"):
            depth = max(0, depth - 1)
        if depth == 0 and tok.is_op(";"):
            flush()
            continue
        if depth == 0 and tok.kind == "word" and current:
            word = tok.lower
            if word in STATEMENT_STARTERS and not _continues(current, word, seen_select):
                flush()
        if depth == 0 and tok.is_word("select"):
            seen_select = True
        current.append(tok)
    flush()
    return statements


def _continues(current, word, seen_select):
    """Whether a starter keyword inside a statement still belongs to it."""
    first = current[0].lower if current[0].kind == "word" else ""
    prev = current[-1]
    prev_word = prev.lower if prev.kind == "word" else prev.text
    if word == "select":
        if prev_word in ("union", "all", "except", "intersect", "for", "as", "(", "exists"):
            return True
        if first == "insert" or first == "with" and not seen_select:
            return True
        if first in ("create", "alter") and prev_word == "as":
            return True
        if first == "declare" and prev_word == "for":
            return True
        return False
    if word == "set":
        return first == "update" and not any(t.is_word("set") for t in current)
    if word in ("delete", "update"):
        return prev_word in ("on", "for", "after", "of", ",")
    if word == "insert":
        return prev_word in ("for", "after", "of", ",")
    if word in ("exec", "execute"):
        return first == "insert"
    if word in ("begin", "commit", "rollback", "save"):
        # "begin tran" after "end" etc.; a plain keyword inside a statement never is one
        return prev_word in ("(", ",")
    return False


def split_top(tokens, start=0, end=None, sep=","):
    """Splits tokens[start:end] at depth-0 separators; returns (start, end) pairs."""
    end = len(tokens) if end is None else end
    parts, depth, s = [], 0, start
    for i in range(start, end):
        t = tokens[i]
        if t.is_op("("):
            depth += 1
        elif t.is_op(")"):
            depth -= 1
        elif depth == 0 and t.is_op(sep):
            parts.append((s, i))
            s = i + 1
    parts.append((s, end))
    return parts


def matching_paren(tokens, i):
    """Index of the ")" that closes the "(" at i."""
    depth = 0
    for j in range(i, len(tokens)):
        if tokens[j].is_op("("):
            depth += 1
        elif tokens[j].is_op(")"):
            depth -= 1
            if depth == 0:
                return j
    raise SqlSyntaxError("(")


def read_name_chain(tokens, i):
    """Reads "a.b.c" (empty parts allowed as in "db..table") from i; returns
    (parts, next index) or (None, i) when no name starts there."""
    if i >= len(tokens) or not tokens[i].is_name and not tokens[i].is_op("."):
        return None, i
    parts = []
    expect_name = True
    j = i
    while j < len(tokens):
        t = tokens[j]
        if expect_name and t.is_name:
            parts.append(t.value)
            expect_name = False
            j += 1
        elif t.is_op("."):
            if expect_name:
                parts.append("")
            expect_name = True
            j += 1
        else:
            break
    if expect_name:  # ended on "." ("a." or "a.*")
        return parts, j
    return parts, j
