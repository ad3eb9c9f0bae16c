#pragma once
// The reader every option model loads through: an INI file whose string values
// are read whole up to 307,200 characters (SQL texts and long selection lists);
// a longer value is cut to its first 307,200 characters. The file name is
// expanded to a full path first.
#include "base/ini_file.h"

class TMyIniFile : public TIniFile {
 public:
  static constexpr int kMaxValueLength = 307200;

  explicit TMyIniFile(const QString& fileName);

  QString ReadString(const QString& section, const QString& key,
                     const QString& defaultValue) const override;
};
