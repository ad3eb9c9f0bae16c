/*
 * Builds the server-kind INI fields on the first call and returns that same object afterwards.
 */
#include "db/postgresql_db_logon_option.h"

const TIniFields& TPostgreSQLDBLogonOption::Fields() const {
  static const TIniFields fields = ServerFields();
  return fields;
}
