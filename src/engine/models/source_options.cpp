/*
 * Keeps a source's column selection in two parallel forms, zero-based positions and names, and
 * persists it through the field table. It reads the column names and a sample through a reader
 * that is made on first use. PrepareConvert runs its steps in a fixed order: BeforePrepareConvert,
 * DescribeForConvert, ValidateSelection, a fallback to all columns, FillTableStruct, then
 * ConfigDataReader. GetDataReader hands out either the own reader or a column-subset reader built
 * over it from the positions.
 */
#include "engine/models/source_options.h"

#include <algorithm>

#include "base/ini_file.h"

namespace {

const QString kColumns = QStringLiteral("Columns");
const QString kSelectedColumnNames = QStringLiteral("SelectedColumnNames");
const QString kMapColumns = QStringLiteral("MapColumns");

// Closes the reader when the sample reading leaves, also by an exception.
class TCloseOnExit {
 public:
  explicit TCloseOnExit(TDataReader* reader) : FReader(reader) {}
  // Any exception from Close is swallowed, because a destructor that throws while another
  // exception is leaving ReadSample would terminate the program.
  ~TCloseOnExit() {
    try {
      FReader->Close();
    } catch (...) {
    }
  }

 private:
  TDataReader* FReader;
};

QString ListText(const QStringList& items) {
  // Joins with CRLF and trims the whole text, so only whitespace before the first name or after
  // the last name is ignored in a comparison.
  return items.join(QStringLiteral("\r\n")).trimmed();
}

}  // namespace

// "Columns" holds the chosen positions one-based; a broken entry would shift
// every later column, so it drops the whole selection.
const TIniFields& TSourceOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TSourceOptions>()
          .Custom(
              kColumns,
              [](const TSourceOptions& model) {
                // Positions are written one-based, so selected indexes 0 and 2 are stored as "1"
                // and "3".
                QStringList positions;
                for (int index : model.FSelectedIndexes)
                  positions.append(QString::number(index + 1));
                return JoinListValue(positions);
              },
              [](TSourceOptions& model, const TIniFile& ini, const QString& section) {
                // Clearing first means no positions from an earlier load survive.
                model.FSelectedIndexes.clear();
                for (const QString& item :
                     SplitListValue(ini.ReadString(section, kColumns, QString()))) {
                  bool ok = false;
                  const int position = item.trimmed().toInt(&ok);
                  // A single unparsable entry, as in "1|x|3", also drops the positions already
                  // read before it.
                  if (!ok) {
                    model.FSelectedIndexes.clear();
                    break;
                  }
                  // Converts back to zero-based: a stored "3" becomes index 2.
                  model.FSelectedIndexes.append(position - 1);
                }
              },
              {},
              [](TSourceOptions& model, const TSourceOptions& other) {
                // A copy takes the positions as they are, without the one-based round trip.
                model.FSelectedIndexes = other.FSelectedIndexes;
              })
          .List(kSelectedColumnNames, &TSourceOptions::FSelectedNames)
          .Bool(kMapColumns, &TSourceOptions::FMapColumns);
  return fields;
}

TSourceOptions::TSourceOptions() = default;

TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::Refresh() {
  // While sampling is off, nothing is read, so the names and rows from the last reading stay.
  if (FSampling) ReadSample();
}

void TSourceOptions::DescribeForConvert() {
  ReadSample();
}

void TSourceOptions::ReadSample() {
  // The names, rows and structure are cleared before the reader is prepared, so a failing open
  // leaves them empty rather than stale.
  FColumnNames.clear();
  FSampleRows.clear();
  TableStruct()->Clear();
  PrepareDataReader();
  TDataReader* reader = DataReader();
  reader->OpenFirst(kSampleRowCount);
  // The guard is made after OpenFirst, so Close runs on every exit from the rest of the reading.
  TCloseOnExit closer(reader);
  const int rowCount = reader->GetRecordCount();
  const int columnCount = reader->GetColumnCount();
  for (int column = 0; column < columnCount; ++column)
    FColumnNames.append(reader->GetColumnName(column));
  // A record count of 3 reads 3 rows and a count of 250 reads 10; HasNext can still end the loop
  // earlier.
  const int sampleCount = std::min(rowCount, kSampleRowCount);
  QString value;
  for (int row = 0; row < sampleCount; ++row) {
    if (!reader->HasNext()) break;
    QStringList values;
    for (int column = 0; column < columnCount; ++column) {
      reader->GetValue(column, value);
      values.append(value);
    }
    FSampleRows.append(values);
    // Next is skipped after the last wanted row, so the reader is not moved past the sample.
    if (row + 1 < sampleCount) reader->Next();
  }
}

QString TSourceOptions::GetDescription() const {
  return TDataConvertModel::GetDescription() + QStringLiteral("\r\nSource:") +
         GetSourceDescription();
}

std::unique_ptr<TTableStruct> TSourceOptions::CreateTableStruct() {
  return std::make_unique<TTableStruct>();
}

TDataReader* TSourceOptions::GetDataReader() {
  if (IsAllColumnsSelected()) return DataReader();
  return FColumnAdapter.Build(DataReader(), FSelectedIndexes);
}

void TSourceOptions::PrepareDataReader() {
  ConfigDataReader();
}

void TSourceOptions::FillTableStruct() {
  TTableStruct* tableStruct = TableStruct();
  tableStruct->Clear();
  tableStruct->SetColumnNames(FSelectedNames);
  tableStruct->SetSelectedColumns(FSelectedNames);
}

QStringList TSourceOptions::GetSelectedColumnNames() const {
  QStringList names;
  // QList::value gives an empty name for a position outside the read names, rather than failing.
  for (int index : FSelectedIndexes) names.append(FColumnNames.value(index));
  return names;
}

void TSourceOptions::ValidateSelection() {
  const int count = ColumnCount();
  // With 5 columns, the positions {1, 5} are cleared, because 5 is at or past the count.
  if (std::any_of(FSelectedIndexes.begin(), FSelectedIndexes.end(),
                  [count](int index) { return index >= count; }))
    FSelectedIndexes.clear();
}

int TSourceOptions::IndexOfColumn(const QString& name) const {
  return int(FColumnNames.indexOf(name));
}

void TSourceOptions::RefreshTableStruct() {
  FillTableStruct();
}

void TSourceOptions::PrepareConvert() {
  BeforePrepareConvert();
  DescribeForConvert();
  ValidateSelection();
  // An empty selection at this point means every column: positions 0 to n-1 and all the read
  // names.
  if (FSelectedIndexes.isEmpty()) {
    for (int i = 0; i < ColumnCount(); ++i) FSelectedIndexes.append(i);
    FSelectedNames = FColumnNames;
  }
  FillTableStruct();
  ConfigDataReader();
}

bool TSourceOptions::IsAllColumnsSelected() const {
  // When names are chosen, they must match the read names in order; otherwise only the selected
  // count and the column count are compared.
  if (CompareSelectionByName() && !FSelectedNames.isEmpty())
    return ListText(FSelectedNames) == ListText(FColumnNames);
  return SelectedCount() == ColumnCount();
}

void TSourceOptions::ClearSelection() {
  FSelectedIndexes.clear();
  FSelectedNames.clear();
}

void TSourceOptions::SelectColumn(int position, const QString& name) {
  FSelectedIndexes.append(position);
  FSelectedNames.append(name);
}

void TSourceOptions::SyncIndexesFromNames() {
  // Without names there is nothing to rebuild from, so the positions are kept.
  if (FSelectedNames.isEmpty()) return;
  FSelectedIndexes.clear();
  // A name that is not among the read names gets -1 from indexOf.
  for (const QString& name : FSelectedNames) FSelectedIndexes.append(IndexOfColumn(name));
}

TDataReader* TSourceOptions::DataReader() {
  // CreateDataReader is called once; the reader then lives as long as the model.
  if (!FDataReader) FDataReader = CreateDataReader();
  return FDataReader.get();
}

TTableStruct* TSourceOptions::TableStruct() {
  if (!FTableStruct) FTableStruct = CreateTableStruct();
  return FTableStruct.get();
}
