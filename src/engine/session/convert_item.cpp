/*
 * Prepares one item of a run. It checks the rows selection, takes the source's reader, creates the
 * destination's writer or keeps the existing one, and may wrap the reader in a row window. Once
 * the reader is open, DoAfterDataReaderOpen checks the skip count against the row count and the
 * writer's columns against the reader's. Bind must come before Prepare, and DoAfterDataReaderOpen
 * relies on the reader and writer that Prepare set.
 */
#include "engine/session/convert_item.h"

#include "base/exception.h"
#include "engine/io/data_writer.h"
#include "engine/io/part_row_data_reader.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/dest_options.h"
#include "engine/models/source_options.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Logs each preparation step at debug level on the default logger, so the last step logged shows
// where preparation stopped.
void Step(const char* text) {
  TLog::GetLogger().Debug(QString::fromLatin1(text));
}

}  // namespace

TConvertItem::TConvertItem() = default;

TConvertItem::~TConvertItem() = default;

void TConvertItem::Bind(TSourceOptions* sourceOptions, TDestOptions* destOptions,
                        TConvertRowsSelectOptions* rowsSelect, TConvertMiscOptions* misc,
                        bool multiItem) {
  FSourceOptions = sourceOptions;
  FDestOptions = destOptions;
  FRowsSelect = rowsSelect;
  FMisc = misc;
  FMultiItem = multiItem;
}

bool TConvertItem::StartsOutput() const {
  // An item with no open output starts the writer's output even when the destination itself would
  // append.
  return FDestOptions->StartsOutput() || !FOutputOpen;
}

bool TConvertItem::EndsOutput() const {
  return FDestOptions->EndsOutput();
}

void TConvertItem::Prepare() {
  // Before anything runs or is written.
  FRowsSelect->CheckLoadRowsType();
  if (FRowsSelect->IsPart()) FRowsSelect->CheckValues();
  Step("SourceOptions.PrepareConvert");
  TLog::GetLogger(QStringLiteral("cmdline")).Info(QStringLiteral("SourceOptions.PrepareConvert"));
  FSourceOptions->PrepareConvert();

  Step("SourceOptions.DataReader");
  // Any window left from an earlier item is dropped. FDataReader is replaced on the next line, so
  // it is not left pointing at the freed window.
  FRowWindow.reset();
  FDataReader = FSourceOptions->GetDataReader();

  // A later item of an append run writes through the writer of the first one;
  // without a writer (the first item failed early) the destination is prepared
  // here after all.
  if (FDestOptions->StartsOutput() || !FDataWriter) {
    Step("DestOptions.PrepareConvert");
    // The output counts as closed until the new writer's output is started.
    FOutputOpen = false;
    FDestOptions->PrepareConvert();
    Step("DestOptions.DataWriter");
    FDataWriter = FDestOptions->DataWriter();
    if (!FDataWriter) throw Exception(QStringLiteral("DestOptions.DataWriter is nil"));
  }

  Step("ConfigDataReaderWithConvertRowsSelectOptions");
  ConfigRowsSelect();

  if (FDataWriter->NeedInitBySourceTableStruct()) {
    Step("FDataWriter.InitBySourceTableStruct");
    FDataWriter->InitBySourceTableStruct(*FSourceOptions->TableStruct());
  }
  // Sample rows are read only for runs of more than one item, and only when the writer asks for
  // them.
  if (FMultiItem && FDataWriter->NeedSourceSample()) {
    Step("FDataWriter.ReadSourceSample");
    FDataWriter->ReadSourceSample(FSourceOptions->GetSampleRows());
  }

  TLogger& logger = TLog::GetLogger();
  logger.Debug(FSourceOptions->GetDescription());
  logger.Debug(FDestOptions->GetDescription());
  logger.Debug(FDataReader->GetDescription());
  logger.Debug(FDataWriter->GetDescription());
}

void TConvertItem::ConfigRowsSelect() {
  if (!FRowsSelect->IsPart()) return;
  FRowsSelect->CheckValues();
  const int skipRows = FRowsSelect->GetSkipRows();
  // The window starts at skipRows + 1. For example, skipping 10 rows starts it at row 11, and
  // DoAfterDataReaderOpen turns that back into 10.
  FRowWindow =
      std::make_unique<TPartRowDataReader>(FDataReader, FRowsSelect->GetLoadRows(), skipRows + 1);
  // From here on, the reader handed out is the window, and FRowWindow keeps it alive.
  FDataReader = FRowWindow.get();
}

void TConvertItem::DoAfterDataReaderOpen() {
  // The count is known only now: a closed reader has none.
  if (FRowWindow) {
    const int skipRows = FRowWindow->FirstRow() - 1;
    const int count = FRowWindow->Inner()->GetRecordCount();
    // A count of 0 or less passes unchecked. Skipping 10 of 10 rows raises an error; skipping 10
    // of 11 does not.
    if (count > 0 && count <= skipRows)
      throw Exception(
          QStringLiteral("Error: Skip rows (%1) >= Total rows (%2)").arg(skipRows).arg(count));
  }
  FBadFileCreator.Prepare(FDataReader);
  const int readCount = FDataReader->GetColumnCount();
  const int writeCount = int(FDataWriter->GetColumns().size());
  // The writer may have more columns than are read, but not fewer. For example, 5 read columns and
  // 4 writer columns raise the error.
  if (writeCount < readCount)
    throw Exception(QStringLiteral("ReadColumnCount: %1 > WriteColumnCount: %2, "
                                   "SourceOptions.SelectedColumnCount: %3, "
                                   "SourceOptions.OriginColumnCount: %4. ")
                        .arg(readCount)
                        .arg(writeCount)
                        .arg(FSourceOptions->SelectedCount())
                        .arg(FSourceOptions->ColumnCount()));
}

int TConvertItem::ErrorsToAllow() const {
  return FMisc->GetErrorsToAllow();
}

bool TConvertItem::CanConvert() const {
  return FDestOptions->CanConvert();
}
