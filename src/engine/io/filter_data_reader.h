#pragma once
// A reader that wraps another reader (not owned) and forwards the contract to
// it; subclasses change what they need (columns, a window of rows).
// OpenFirst and Reopen keep the base behaviour, so a wrapped reader always opens
// without a row limit; IsRecordCountUnknown is not forwarded.
#include "engine/io/data_reader.h"

class TFilterDataReader : public TDataReader {
 public:
  explicit TFilterDataReader(TDataReader* inner) : FInner(inner) {}

  TDataReader* Inner() const { return FInner; }

  int GetRecNo() const override;
  QString GetPositionText() const override;
  bool GetHasHeaderRow() const override;
  // "FilterDataReader class " + class name + CRLF + " " + the inner description.
  QString GetDescription() const override;
  void Open() override;
  void Close() override;
  void GotoIndex(int rowNumber) override;
  bool HasNext() override;
  void Next() override;
  QString GetColumnName(int column) const override;
  void GetValue(int column, QString& out) override;
  void GetFilteredValue(int column, QString& out) override;
  TValueClass GetValueClass(int column) override { return FInner->GetValueClass(column); }
  int GetRecordCount() const override;
  int GetColumnCount() const override;
  QString GetSourceText() const override;
  QString GetBadFileName() const override;
  bool StartReadAhead() override { return FInner->StartReadAhead(); }
  TReadAheadTimes GetReadAheadTimes() const override { return FInner->GetReadAheadTimes(); }

 protected:
  TDataReader* FInner;
};
