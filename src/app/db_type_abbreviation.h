#pragma once
#include <QString>

// Database kind names given in short form: "My" → "Mysql", "Ora" → "Oracle",
// "PG" → "Postgres", "Sql" → "MsSql", "Mdb" → "Access"; any other word unchanged.
QString ExpandDBTypeAbbreviation(const QString& name);
