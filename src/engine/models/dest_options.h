#pragma once
// One destination item: the destination column names with their date formats,
// null-if values and numeric flags, and the row sink built for a conversion.
// Subclasses (the workbook destination) create and configure the sink.
//
// The sink is not owned here: CreateDataWriter sets FDataWriter to a sink the
// subclass keeps, FreeDataWriter lets it go. The item flags are set by the item
// maps before each item: append mode (N to one), first and last item of an
// append run, columns from the source (N to N).
//
// Creators call InitDefaults once right after construction (the session object
// factory does).
#include <QStringList>
#include <memory>

#include "engine/io/data_writer.h"
#include "engine/io/name_value_list.h"
#include "engine/models/data_convert_model.h"
#include "engine/models/date_format_matcher.h"

class TDestOptions : public TDataConvertModel {
 public:
  TDestOptions();
  ~TDestOptions() override;

  // Equal fields (the table of the class), then equal column names, date
  // formats and null-if values.
  bool SameAs(const TDataConvertModel& other) const override;

  virtual void InitDefaults() = 0;
  virtual void FreeDataWriter() { FDataWriter = nullptr; }
  // Must set FDataWriter.
  virtual void CreateDataWriter() = 0;
  virtual bool CanConvert() const { return true; }
  virtual QString GetDestDescription() const = 0;
  virtual QString GetDestName() const = 0;

  // Refresh, then CreateDataWriter.
  void PrepareConvert();

  // Appends a destination column. The date format is kept only for a named
  // column that the matcher accepts, the null-if value only when not empty, the
  // numeric flag only when set.
  void AddColumn(const QString& name, const QString& dateFormat, const QString& nullIfValue,
                 bool numeric);
  void ClearColumns();

  TDataWriter* DataWriter() const { return FDataWriter; }
  const QStringList& GetColumnNames() const { return FColumnNames; }
  const TNameValueList& GetDateFormats() const { return FDateFormats; }
  const TNameValueList& GetNullIfValues() const { return FNullIfValues; }
  const QStringList& GetNumericColumns() const { return FNumericColumns; }
  TDateFormatMatcher* DateFormatMatcher() const { return FDateFormatMatcher.get(); }
  void SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher);

  bool GetColumnsFromSource() const { return FColumnsFromSource; }
  void SetColumnsFromSource(bool value) { FColumnsFromSource = value; }
  bool GetAppendMode() const { return FAppendMode; }
  void SetAppendMode(bool value) { FAppendMode = value; }
  bool GetFirstItem() const { return FFirstItem; }
  void SetFirstItem(bool value) { FFirstItem = value; }
  bool GetLastItem() const { return FLastItem; }
  void SetLastItem(bool value) { FLastItem = value; }

  // Not in append mode, or the first item of an append run: the sink must be
  // prepared and started for this item.
  bool StartsOutput() const { return !FAppendMode || FFirstItem; }
  // Not in append mode, or the last item of an append run: the sink must be
  // finished after this item.
  bool EndsOutput() const { return !FAppendMode || FLastItem; }

 protected:
  QStringList FColumnNames;
  TNameValueList FDateFormats;
  TNameValueList FNullIfValues;
  QStringList FNumericColumns;
  TDataWriter* FDataWriter = nullptr;
  std::unique_ptr<TDateFormatMatcher> FDateFormatMatcher;
  bool FColumnsFromSource = false;
  bool FAppendMode = false;
  bool FFirstItem = false;
  bool FLastItem = false;
};
