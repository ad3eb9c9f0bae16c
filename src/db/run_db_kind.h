#pragma once
// The database kind of a run: the "dbtype" argument, else the "DBType" key of
// the "SourceDB" section of the session file named by the "session" argument,
// else "MsSql"; kinds pass through NormalizeDBKind ("SQLite" gives "Sqlite").
#include <QString>
#include <QStringList>

QString RunDBKind(const QStringList& arguments);
