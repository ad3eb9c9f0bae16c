/*
 * Holds the rows of an open query for a grid and lets them be edited as cached updates. Attach
 * resets the model and reads the first batch through ReadRows; the view then calls canFetchMore
 * and fetchMore, which read the next batch and insert exactly the rows that came. setData keeps
 * each edited row as first read in FOriginals and its edited columns in FChanged; ApplyUpdates
 * walks those rows in ascending order, and UpdateRow builds one parameterised UPDATE per row whose
 * WHERE clause compares every column but the large objects with its value as read.
 * ParseSelectAllTable recognises a statement that reads one whole table, and SetUpdateTable with a
 * dialect helper is what makes the rows editable.
 */
#include "ui/sql/sql_result_model.h"

#include <QRegularExpression>

#include "base/exception.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/db_query.h"
#include "db/field_value_text.h"

namespace {

// Strips one pair of matching delimiters: "[dbo]" gives "dbo" and "\"a b\"" gives "a b"; a
// mismatched pair such as "[x\"" or a one-character name comes back as it stands.
QString Unquote(const QString& name) {
  if (name.size() >= 2) {
    const QChar first = name.front();
    const QChar last = name.back();
    if ((first == QLatin1Char('[') && last == QLatin1Char(']')) ||
        (first == QLatin1Char('"') && last == QLatin1Char('"')) ||
        (first == QLatin1Char('`') && last == QLatin1Char('`')))
      return name.mid(1, name.size() - 2);
  }
  return name;
}

}  // namespace

bool ParseSelectAllTable(const QString& sql, QString& schema, QString& table) {
  // One name: bracketed, double-quoted or back-quoted with no closing delimiter inside, or a bare
  // run of word characters, $, # and @; the pattern captures the first name and, after an optional
  // dot, a second one.
  static const QString kName = QStringLiteral(R"((\[[^\]]+\]|"[^"]+"|`[^`]+`|[\w$#@]+))");
  static const QRegularExpression kSelectAll(QStringLiteral(R"(^\s*select\s+\*\s+from\s+)") +
                                                 kName + QStringLiteral(R"((?:\s*\.\s*)") + kName +
                                                 QStringLiteral(R"()?\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = kSelectAll.match(sql);
  if (!match.hasMatch()) return false;
  // With one name it is the table and the schema is empty. "select * from dbo.Orders;" gives
  // schema "dbo" and table "Orders", while "select * from t where x=1" does not match, since only
  // blanks and one ";" may follow the name.
  if (match.captured(2).isEmpty()) {
    schema.clear();
    table = Unquote(match.captured(1));
  } else {
    schema = Unquote(match.captured(1));
    table = Unquote(match.captured(2));
  }
  return true;
}

bool IsLargeObjectType(TFieldType type) {
  switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo:
      return true;
    default:
      return false;
  }
}

TSqlResultModel::TSqlResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSqlResultModel::Attach(TDBQuery* query) {
  beginResetModel();
  FQuery = query;
  FRows.clear();
  FOriginals.clear();
  FChanged.clear();
  FHelper = nullptr;
  FFieldNames = query->FieldNames();
  FFieldTypes.clear();
  // Types are read once per attach and indexed by column, like FFieldNames.
  for (int i = 0; i < query->FieldCount(); ++i) FFieldTypes.push_back(query->FieldDataType(i));
  FFetchRows = query->GetFetchRows();
  // The first batch is read inside the reset, so the view has rows as soon as it is told about the
  // new model.
  ReadRows(FFetchRows, FRows);
  endResetModel();
}

void TSqlResultModel::Detach() {
  beginResetModel();
  FQuery = nullptr;
  FRows.clear();
  FOriginals.clear();
  FChanged.clear();
  FFieldNames.clear();
  FFieldTypes.clear();
  FHelper = nullptr;
  endResetModel();
}

void TSqlResultModel::ReadRows(int count, std::vector<QVector<QVariant>>& rows) {
  const int columns = FieldCount();
  // Stops at Eof, so fewer than count rows can come; each value is copied out before Next moves
  // the query on.
  for (int n = 0; n < count && !FQuery->Eof(); ++n) {
    QVector<QVariant> row(columns);
    for (int i = 0; i < columns; ++i) row[i] = FQuery->FieldValue(i);
    rows.push_back(std::move(row));
    FQuery->Next();
  }
}

void TSqlResultModel::FetchAll() {
  while (canFetchMore()) fetchMore();
}

QString TSqlResultModel::ValueText(int row, int column) const {
  QString text;
  FieldValueText(Value(row, column), FieldType(column), text);
  return text;
}

int TSqlResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(FRows.size());
}

int TSqlResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FieldCount();
}

QVariant TSqlResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // Display and edit give the same text, so an editor starts from the text shown and setData can
  // compare against it.
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return ValueText(index.row(), index.column());
  return QVariant();
}

QVariant TSqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return FieldName(section);
  // Rows are numbered from 1 in the vertical header.
  return section + 1;
}

Qt::ItemFlags TSqlResultModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (IsEditable()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TSqlResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!IsEditable() || role != Qt::EditRole || !index.isValid()) return false;
  const int row = index.row();
  const int column = index.column();
  const QString text = value.toString();
  // Text equal to what is shown is no edit, so a cell opened and left unchanged queues no update.
  if (text == ValueText(row, column)) return false;
  // Only the first edit of a row stores its original, so later edits still compare against the
  // values as read from the database.
  if (!FOriginals.contains(row)) FOriginals.insert(row, FRows.at(size_t(row)));
  const TFieldType type = FieldType(column);
  const bool textual = type == ftString || type == ftWideString || type == ftFixedChar ||
                       type == ftFixedWideChar || type == ftMemo || type == ftWideMemo;
  // Empty text becomes NULL for non-text columns, while text columns keep the empty string;
  // clearing an integer cell stores NULL, clearing a string cell stores "".
  FRows[size_t(row)][column] = text.isEmpty() && !textual ? QVariant() : QVariant(text);
  FChanged[row].insert(column);
  emit dataChanged(index, index);
  return true;
}

bool TSqlResultModel::canFetchMore(const QModelIndex& parent) const {
  // Nothing to fetch when detached, when the query was closed or when its end has been reached.
  return !parent.isValid() && FQuery && FQuery->IsActive() && !FQuery->Eof();
}

void TSqlResultModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Read first, then announce exactly the rows that came.
  std::vector<QVector<QVariant>> fetched;
  ReadRows(FFetchRows, fetched);
  // An empty read inserts nothing, since the range first..first-1 would be invalid.
  if (fetched.empty()) return;
  const int first = rowCount();
  // With 50 rows held and 30 read, rows 50 to 79 are announced.
  beginInsertRows(QModelIndex(), first, first + int(fetched.size()) - 1);
  for (auto& row : fetched) FRows.push_back(std::move(row));
  endInsertRows();
}

void TSqlResultModel::SetUpdateTable(const TDBHelper* helper, const QString& schema,
                                     const QString& table) {
  FHelper = helper;
  FSchema = schema;
  FTable = table;
}

void TSqlResultModel::UpdateRow(int row) {
  const QVector<QVariant>& original = FOriginals.value(row);
  const QVector<QVariant>& current = FRows.at(size_t(row));
  QList<int> changed = FChanged.value(row).values();
  // Parameters are positional, so the SET values are added first and in column order, then the
  // WHERE values, matching the order of the "?" marks.
  std::sort(changed.begin(), changed.end());
  // The update runs on the same connection as the query it edits.
  TDBQuery update(FQuery->GetConnection());
  QStringList sets;
  for (int column : changed) {
    sets << FHelper->QuoteName(FieldName(column)) + QStringLiteral("=?");
    update.AddParam(current.at(column));
  }
  QStringList conditions;
  for (int column = 0; column < FieldCount(); ++column) {
    if (IsLargeObjectType(FieldType(column))) continue;
    const QString name = FHelper->QuoteName(FieldName(column));
    // A NULL original is matched with "is null", because "=?" bound to NULL matches no row.
    if (original.at(column).isNull()) {
      conditions << name + QStringLiteral(" is null");
    } else {
      conditions << name + QStringLiteral("=?");
      update.AddParam(original.at(column));
    }
  }
  QString sql = QStringLiteral("update ") + FHelper->QualifyName(FSchema, FTable) +
                QStringLiteral(" set ") + sets.join(QStringLiteral(","));
  // With no comparable column the statement is written without a WHERE clause.
  if (!conditions.isEmpty())
    sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
  update.SetSql(sql);
  update.Execute();
  // Zero rows affected means no row still had the values as read, and that is raised as a failure
  // of this row.
  if (update.RowsAffected() == 0) throw EDBError(QStringLiteral("Update failed. Found 0 records"));
}

bool TSqlResultModel::ApplyUpdates(const std::function<void(const QString& message)>& onError) {
  // Nothing to write (detached, not editable or no edits) counts as success.
  if (!FQuery || !FHelper || FChanged.isEmpty()) return true;
  // A result still streaming holds the connection (a driver without multiple
  // active results cannot send the updates), so it is closed for the updates
  // and opened again after them, past the rows already held.
  const bool streaming = FQuery->IsActive() && !FQuery->Eof();
  if (streaming) FQuery->Close();
  QList<int> rows = FChanged.keys();
  // Rows go in ascending order; on the first failure the loop stops, and that row and the later
  // ones keep their FChanged and FOriginals entries, so a later ApplyUpdates retries them or
  // CancelUpdates restores them.
  std::sort(rows.begin(), rows.end());
  bool ok = true;
  for (int row : rows) {
    try {
      UpdateRow(row);
    } catch (const std::exception& error) {
      if (onError) onError(ExceptionMessage(error));
      ok = false;
      break;
    }
    // Entries are dropped only after the row was written.
    FChanged.remove(row);
    FOriginals.remove(row);
  }
  // rowCount is the number of rows held, which the reopened query skips.
  if (streaming) ReopenAfterUpdates(rowCount());
  return ok;
}

void TSqlResultModel::ReopenAfterUpdates(int rowsHeld) {
  try {
    // Runs the statement again and moves past the rows already held, so that with 100 rows held
    // the next fetchMore starts at the 101st row of the new result.
    FQuery->Execute();
    for (int i = 0; i < rowsHeld && !FQuery->Eof(); ++i) FQuery->Next();
  } catch (const std::exception&) {
    // The rows held stay; no more can be fetched.
    FQuery->Close();
  }
}

void TSqlResultModel::CancelUpdates() {
  for (auto it = FOriginals.cbegin(); it != FOriginals.cend(); ++it) {
    // Each edited row gets back its values as read, and the whole row is repainted; the update
    // table stays set, so the rows remain editable.
    FRows[size_t(it.key())] = it.value();
    emit dataChanged(index(it.key(), 0), index(it.key(), FieldCount() - 1));
  }
  FOriginals.clear();
  FChanged.clear();
}
