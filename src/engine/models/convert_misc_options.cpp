/*
 * Declares the two ini keys of the error limit and the log file, and binds them to their members.
 */
#include "engine/models/convert_misc_options.h"

#include "base/ini_file.h"

namespace {
const QString kErrorsToAllow = QStringLiteral("ErrorsToAllow");
const QString kLogFile = QStringLiteral("LogFile");
}  // namespace

const TIniFields& TConvertMiscOptions::Fields() const {
  // The table is static, so it is built once on the first call and shared by every instance.
  static const TIniFields fields =
      TIniFieldsOf<TConvertMiscOptions>()
          .Integer(kErrorsToAllow, &TConvertMiscOptions::FErrorsToAllow, kDefaultErrorsToAllow)
          .Text(kLogFile, &TConvertMiscOptions::FLogFile);
  return fields;
}
