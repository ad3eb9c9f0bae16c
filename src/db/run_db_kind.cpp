/*
 * Picks the database kind for a run from its arguments.
 */
#include "db/run_db_kind.h"

#include "db/db_kind_names.h"
#include "db/logon_option.h"
#include "engine/session/my_ini_file.h"

QString RunDBKind(const QStringList& arguments) {
  QString kind = ParamValue(arguments, QStringLiteral("dbtype")).trimmed();
  const QString session = ParamValue(arguments, QStringLiteral("session")).trimmed();
  // The session file is opened only when dbtype is blank after trimming; the "MsSql" default is
  // returned without normalizing.
  if (kind.isEmpty() && !session.isEmpty())
    kind = TMyIniFile(session).ReadString(QStringLiteral("SourceDB"), QStringLiteral("DBType"),
                                          QString());
  return kind.isEmpty() ? QStringLiteral("MsSql") : NormalizeDBKind(kind);
}
