#pragma once
// Which rows of an item are converted: all of them, or ("part", any letter
// case) LoadRows rows after skipping SkipRows rows.
//
// A session file whose LoadRows or SkipRows is not a whole number from 0 to
// 2147483647 ("ten", "7.9", "-3") keeps the text: CheckValues raises
// "Invalid " + key + " value: " + text + " (a whole number from 0 to
// 2147483647 expected)" for it, rather than the run exporting some other count.
#include "engine/models/data_convert_model.h"

class TConvertRowsSelectOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;
  // Forgets the invalid count of an earlier reading, then reads the fields.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;

  // True when the load type restricts rows ("part" in any letter case).
  bool IsPart() const;

  const QString& GetLoadRowsType() const { return FLoadRowsType; }
  void SetLoadRowsType(const QString& value) { FLoadRowsType = value; }
  int GetLoadRows() const { return FLoadRows; }
  void SetLoadRows(int value) { FLoadRows = value; }
  int GetSkipRows() const { return FSkipRows; }
  void SetSkipRows(int value) { FSkipRows = value; }
  // Raises for a LoadRows or SkipRows text that was not a valid count.
  void CheckValues() const;
  // Raises "Invalid LoadRowsType value: X (All or Part expected)" for a kind
  // other than "All" or "Part" (any letter case); empty means all rows.
  void CheckLoadRowsType() const;

 private:
  QString FLoadRowsType;
  int FLoadRows = 0;
  int FSkipRows = 0;
  QString FInvalidValue;  // the message for the first invalid count read, else empty
};
