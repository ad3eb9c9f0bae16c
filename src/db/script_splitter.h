#pragma once
// Cutting SQL scripts into the pieces sent to the server one after another.
#include <QString>
#include <QStringList>

// SQLite: statements end where SQLite's own completeness rule (sqlite3_complete)
// says so, which respects semicolons inside strings, comments and trigger
// bodies. A trailing piece without ";" is a statement too. Pieces holding only
// blanks and comments are dropped; the others are trimmed.
QStringList SplitSqliteScript(const QString& script);

// SQL Server: batches separated by lines holding only GO (any letter case,
// blanks around it allowed). Each batch is sent whole; blank batches are dropped.
QStringList SplitGoBatches(const QString& script);

// PostgreSQL: statements end at ";" outside string literals ('...', E'...'
// with backslash escapes), quoted identifiers, dollar-quoted bodies ($$...$$,
// $tag$...$tag$) and comments ("--" to the end of the line, nested "/* */").
// A trailing piece without ";" is a statement too. Pieces holding only blanks
// and comments are dropped; the others are trimmed (without their ";").
QStringList SplitPostgresScript(const QString& script);

// MariaDB/MySQL: statements end at ";" outside string literals ('...' and
// "..." with backslash escapes and doubled quotes), backquoted names and
// comments ("#" and "-- " to the end of the line, "/* */"). A line
// "DELIMITER x" of the MySQL client (at the start of a statement) makes x the
// end of the statements after it, so bodies of procedures and triggers stay
// whole. A trailing piece without the delimiter is a statement too; blank
// pieces are dropped, the others trimmed.
QStringList SplitMySqlScript(const QString& script);

// True when the text holds nothing but blanks, ";" and comments ("--" to the
// end of the line, "/* ... */").
bool IsBlankSql(const QString& text);
