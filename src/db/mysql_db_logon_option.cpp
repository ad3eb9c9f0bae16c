/*
 * Gives the MySQL logon option the shared server fields, built once.
 */
#include "db/mysql_db_logon_option.h"

const TIniFields& TMySQLDBLogonOption::Fields() const {
  static const TIniFields fields = ServerFields();
  return fields;
}
