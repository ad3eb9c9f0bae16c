/*
 * Supplies the default item-name cleanup: "a/b\c" becomes "a_b_c", other characters unchanged.
 */
#include "engine/models/dest_set_contain_options.h"

QString TDestSetContainOptions::MakeFileName(const QString& itemName) const {
  QString name = itemName;
  name.replace(QLatin1Char('\\'), QLatin1Char('_'));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return name;
}
