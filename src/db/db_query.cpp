/*
 * Runs one statement either through the Qt driver or through the provider's own streaming library,
 * and keeps a row result open, read forward. Values come from the first source present: the
 * read-ahead thread, the provider's native cursor, the exact-value reader, then the Qt query. An
 * optional record count runs as a separate statement before the statement itself. Work on the
 * connection holds its recursive driver mutex. Execute starts with Close, which clears all result
 * state but leaves the settings.
 */
#include "db/db_query.h"

#include <QSqlError>
#include <QSqlRecord>
#include <cstring>
#include <mutex>

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/exact_value_reader.h"
#include "db/field_value_text.h"
#include "db/native_row_cursor.h"
#include "engine/io/read_ahead.h"

namespace {

// Resizes and then copies the UTF-16 code units straight into the string's buffer. For an empty
// view it only empties `out`.
void AssignUtf16(QString& out, std::u16string_view text) {
  out.resize(qsizetype(text.size()));
  if (!text.empty())
    std::memcpy(static_cast<void*>(out.data()), text.data(), text.size() * sizeof(char16_t));
}

// A held lock on the connection's recursive mutex, or an empty lock without a connection.
// Recursion lets Fetch lock again inside Execute.
std::unique_lock<std::recursive_mutex> LockDriver(TDBConnection* connection) {
  return connection ? std::unique_lock(connection->DriverMutex())
                    : std::unique_lock<std::recursive_mutex>();
}

}  // namespace

TDBQuery::TDBQuery(TDBConnection* connection) : FConnection(connection) {}

QString TDBQuery::ErrorText(const QSqlError& error) const {
  return FConnection ? FConnection->GetProvider().ErrorText(error) : error.text().trimmed();
}

TDBQuery::~TDBQuery() {
  Close();
}

// Close runs first because it locks and calls AbandonResult through the connection that owns the
// open result.
void TDBQuery::SetConnection(TDBConnection* connection) {
  Close();
  FConnection = connection;
}

void TDBQuery::SetFetchRows(int rows) {
  if (rows < 1 || rows > 65535)
    throw EDBError(QStringLiteral("Invalid FetchRows value: %1").arg(rows));
  FFetchRows = rows;
}

// The names and values are parallel lists. The first name that matches wins, and an absent name
// gives an empty string.
QString TDBQuery::GetSpecificOption(const QString& name) const {
  const int index = FOptionNames.indexOf(name);
  return index >= 0 ? FOptionValues.at(index) : QString();
}

// Replaces a known name in place or appends to both lists, so the lists keep the same length and
// alignment.
void TDBQuery::SetSpecificOption(const QString& name, const QString& value) {
  const int index = FOptionNames.indexOf(name);
  if (index >= 0) {
    FOptionValues[index] = value;
  } else {
    FOptionNames.append(name);
    FOptionValues.append(value);
  }
}

QSqlQuery TDBQuery::NewSqlQuery() const {
  if (!FConnection) throw EDBError(QStringLiteral("Connection is not defined"));
  if (!FConnection->IsConnected()) throw EDBError(QStringLiteral("Connection is not opened"));
  QSqlQuery query(FConnection->GetSqlDatabase());
  // Rows are only ever read forward, so the driver reads them that way whatever
  // the setting says: a scrollable QODBC result is a server cursor, which SQL
  // Server turns back into a plain result for a batch (declare ...; select),
  // and QODBC then fails on its first fetch.
  query.setForwardOnly(true);
  // Exact decimals: the driver's digits, not a double's approximation.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  return query;
}

void TDBQuery::BindParams(QSqlQuery& query, const QString& sql) const {
  if (!query.prepare(sql)) throw EDBError(ErrorText(query.lastError()));
  for (const QVariant& value : FParams) query.addBindValue(value);
}

// Resets the previous count, then tries the provider's streamed path when there are no parameters.
// Otherwise it runs the count through a Qt query, binding parameters the same way the statement
// will.
void TDBQuery::CountOnServer() {
  FServerCount.reset();
  FCountError.clear();
  const QString sql = FConnection->GetProvider().GetCountSql(FSql);
  if (FParams.isEmpty() && CountStreamed(sql)) return;
  QSqlQuery count = NewSqlQuery();
  count.setForwardOnly(true);
  bool ok = false;
  if (FParams.isEmpty()) {
    ok = count.exec(sql);
  } else if (count.prepare(sql)) {
    for (const QVariant& value : FParams) count.addBindValue(value);
    ok = count.exec();
  }
  // QVariant::toInt gives 0 for a value that is not a number.
  if (ok && count.next()) {
    FServerCount = count.value(0).toInt();
    return;
  }
  FCountError = ErrorText(count.lastError());
  if (FCountError.isEmpty()) FCountError = QStringLiteral("Record count is not available");
  // Drops the failed count's driver result before the fallback sends another statement.
  count = QSqlQuery();
  CountWithFallback();
}

// Needs a row result whose first row has a non-null first column; its text must parse as an int.
// "42" gives 42, while "4.2e3" or a provider that does not stream yields the error text. EDBError
// from ExecuteStreamed passes on.
std::optional<int> TDBQuery::StreamedCount(const QString& sql, QString& error) {
  std::unique_ptr<TStreamedResult> result =
      FConnection->GetProvider().ExecuteStreamed(FConnection->GetSqlDatabase(), sql);
  if (result && result->IsSelect && result->Cursor->Step() && !result->Cursor->IsNull(0)) {
    std::u16string text;
    result->Cursor->AppendText(0, text);
    bool ok = false;
    const int rows = QString::fromStdU16String(text).toInt(&ok);
    if (ok) return rows;
  }
  error = QStringLiteral("Record count is not available");
  return std::nullopt;
}

// Returns true whenever the provider streams, even when the count failed. In that case the error
// is kept and the fallback has been tried.
bool TDBQuery::CountStreamed(const QString& sql) {
  if (!FConnection->GetProvider().StreamsResults()) return false;
  try {
    FServerCount = StreamedCount(sql, FCountError);
  } catch (const EDBError& error) {
    FCountError = error.Message();
  }
  if (!FServerCount) CountWithFallback();
  return true;
}

// On success it replaces the server count and clears the error. On failure the first count's error
// stays, so RecordCount raises it.
void TDBQuery::CountWithFallback() {
  // Run now, before the statement: once its rows stream, a driver without
  // multiple active results (FreeTDS) cannot send another statement on the
  // connection until they are read.
  if (FCountFallbackSql.isEmpty() || !FParams.isEmpty()) return;
  if (FConnection->GetProvider().StreamsResults()) {
    QString error;
    try {
      if (const std::optional<int> rows = StreamedCount(FCountFallbackSql, error)) {
        FServerCount = rows;
        FCountError.clear();
      }
    } catch (const EDBError&) {
      // The first count's error stands.
    }
    return;
  }
  // A failure here leaves FCountError as the first count set it.
  QSqlQuery count = NewSqlQuery();
  if (count.exec(FCountFallbackSql) && count.next()) {
    FServerCount = count.value(0).toInt();
    FCountError.clear();
  }
}

// The driver lock is held through the count, the statement and the first fetch.
void TDBQuery::Execute() {
  Close();
  if (!FConnection) throw EDBError(QStringLiteral("Connection is not defined"));
  const auto lock = LockDriver(FConnection);
  // Reset here, so a statement that returns rows leaves 0.
  FRowsAffected = 0;
  if (FQueryRecCount) CountOnServer();
  // ExecuteStreamed returns false when the provider declines, and the statement then runs through
  // Qt.
  if (FParams.isEmpty() && FConnection->GetProvider().StreamsResults() && ExecuteStreamed()) return;
  FQuery = NewSqlQuery();
  bool ok;
  if (FParams.isEmpty()) {
    ok = FQuery.exec(FSql);
  } else {
    BindParams(FQuery, FSql);
    ok = FQuery.exec();
  }
  // The failed query is released before raising, so the query stays closed.
  if (!ok) {
    const QString text = ErrorText(FQuery.lastError());
    FQuery = QSqlQuery();
    throw EDBError(text);
  }
  if (!FQuery.isSelect()) {
    FRowsAffected = FConnection->GetProvider().RowsAffected(FQuery, FSql);
    FQuery.finish();
    FQuery = QSqlQuery();
    return;
  }
  FActive = true;
  ReadFieldInfo();
  FRecNo = 0;
  FRowsRead = 0;
  // Positions the result on its first row. An empty result ends with FEof set.
  Fetch();
  // FieldValue consults FNative before FExactValues, so a native cursor is only created when no
  // exact-value reader exists and a row is current.
  if (!FEof && !FExactValues)
    FNative = FConnection->GetProvider().NewNativeRowCursor(FQuery, FFieldTypes);
}

// Opens a streamed result on its first row. A statement without rows only sets FRowsAffected and
// leaves nothing open.
bool TDBQuery::ExecuteStreamed() {
  TDBProvider& provider = FConnection->GetProvider();
  if (!FConnection->IsConnected()) throw EDBError(QStringLiteral("Connection is not opened"));
  std::unique_ptr<TStreamedResult> result =
      provider.ExecuteStreamed(FConnection->GetSqlDatabase(), FSql);
  if (!result) return false;
  if (!result->IsSelect) {
    FRowsAffected = result->RowsAffected;
    return true;
  }
  FFieldNames = result->FieldNames;
  FFieldTypes = result->FieldTypes;
  FNative = std::move(result->Cursor);
  FActive = true;
  FEof = false;
  FRecNo = 0;
  FRowsRead = 0;
  // The cursor starts before the first row, so this Fetch steps onto it.
  Fetch();
  return true;
}

// Names and types come from the provider, one per column. The exact-value reader is created once
// per result.
void TDBQuery::ReadFieldInfo() {
  const QSqlRecord record = FQuery.record();
  FFieldNames.clear();
  FFieldTypes.clear();
  TDBProvider& provider = FConnection->GetProvider();
  for (int i = 0; i < record.count(); ++i) {
    FFieldNames.append(provider.GetFieldName(FQuery, i));
    FFieldTypes.push_back(provider.GetFieldType(FQuery, i));
  }
  FExactValues = provider.NewExactValueReader(FQuery);
}

// A failing step marks the end before passing the exception on, so later Next calls return at
// once.
template <class Step>
void TDBQuery::Advance(Step step) {
  bool row = false;
  try {
    row = step();
  } catch (...) {
    FEof = true;
    throw;
  }
  if (!row) {
    FEof = true;
    return;
  }
  ++FRecNo;
  ++FRowsRead;
}

// The native path locks the driver itself because Next reaches it outside Execute.
void TDBQuery::Fetch() {
  if (FNative) {
    const auto lock = LockDriver(FConnection);
    Advance([this] { return FNative->Step(); });
    return;
  }
  // QSqlQuery::next returns false both at the end and on failure. lastError tells the two apart
  // after the end is marked.
  if (FQuery.next()) {
    if (FExactValues) FExactValues->ReadRow(FQuery);
    FEof = false;
    ++FRecNo;
    ++FRowsRead;
    return;
  }
  FEof = true;
  const QSqlError error = FQuery.lastError();
  if (error.isValid()) throw EDBError(ErrorText(error));
}

// Once a read-ahead has started, it supplies every later row.
void TDBQuery::Next() {
  if (!FActive || FEof) return;
  if (FReadAhead) {
    Advance([this] { return FReadAhead->Next(); });
    return;
  }
  Fetch();
}

// Does nothing if a read-ahead is already running. It needs a native cursor that can read off the
// thread, plus a current row.
bool TDBQuery::StartReadAhead() {
  if (FReadAhead) return true;
  if (!FNative || !FNative->CanReadOffThread() || Eof()) return false;
  TNativeRowCursor* cursor = FNative.get();
  std::recursive_mutex* mutex = &FConnection->DriverMutex();
  const int columns = FieldCount();
  // The first row handed over is the current one, read before any step.
  auto readRow = [cursor, mutex, columns, current = true](TRowBatch& batch) mutable {
    // Locking per row lets other queries use the connection between two rows.
    const std::lock_guard lock(*mutex);
    if (!current && !cursor->Step()) return false;
    current = false;
    for (int i = 0; i < columns; ++i) {
      cursor->AppendText(i, batch.Text());
      batch.AddValue(cursor->ValueClass(i));
    }
    return true;
  };
  FReadAhead =
      std::make_unique<TReadAhead>(columns, std::move(readRow), [cursor] { cursor->Interrupt(); });
  FReadAhead->Start();
  // Takes the current row from the thread without going through Advance, so RecNo and the rows
  // read stay unchanged.
  FReadAhead->Next();
  return true;
}

double TDBQuery::ReadAheadCpuSeconds() const {
  return FReadAhead ? FReadAhead->ReadCpuSeconds() : 0;
}

double TDBQuery::ReadAheadWaitSeconds() const {
  return FReadAhead ? FReadAhead->WaitSeconds() : 0;
}

// FRowsAffected is not reset, so RowsAffected still reports the last statement after closing.
void TDBQuery::Close() {
  // The reading thread ends before anything else touches the result.
  FReadAhead.reset();
  FNative.reset();
  const auto lock = LockDriver(FConnection);
  // Asks the server to stop sending only when rows were left unread.
  if (FActive && !FEof && FConnection) FConnection->GetProvider().AbandonResult(FQuery);
  if (FActive || FQuery.isActive()) FQuery.finish();
  FQuery = QSqlQuery();
  FActive = false;
  FEof = true;
  FRecNo = 0;
  FRowsRead = 0;
  FServerCount.reset();
  FCountError.clear();
  FFieldNames.clear();
  FFieldTypes.clear();
  FExactValues.reset();
}

// Without a server count, this is the number of rows read so far. Example: Execute puts the query
// on row 1, and three Next calls give 4.
int TDBQuery::RecordCount() const {
  if (!FActive) return 0;
  if (!FQueryRecCount) return FRowsRead;
  if (!FServerCount) throw EDBError(FCountError);
  return *FServerCount;
}

int TDBQuery::FieldIndex(const QString& name) const {
  for (int i = 0; i < FFieldNames.size(); ++i)
    if (FFieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Read-ahead values come as text, and a NULL becomes a null QString variant.
QVariant TDBQuery::FieldValue(int index) const {
  if (!FActive || FEof) return QVariant();
  if (FReadAhead) {
    if (FReadAhead->IsNull(index)) return QVariant(QMetaType::fromType<QString>());
    const std::u16string_view text = FReadAhead->Value(index);
    return QVariant(QString::fromUtf16(text.data(), qsizetype(text.size())));
  }
  if (FNative) return FNative->Value(index);
  if (FExactValues && FExactValues->Covers(index)) return FExactValues->Value(index);
  return FQuery.value(index);
}

bool TDBQuery::IsNull(int index) const {
  if (!FActive || FEof) return true;
  if (FReadAhead) return FReadAhead->IsNull(index);
  if (FNative) return FNative->IsNull(index);
  if (FExactValues && FExactValues->Covers(index)) return FExactValues->Value(index).isNull();
  return FQuery.isNull(index);
}

TValueClass TDBQuery::ValueClass(int index) const {
  if (!FActive || FEof) return TValueClass::Null;
  if (FReadAhead) return FReadAhead->Class(index);
  if (FNative) return FNative->ValueClass(index);
  return IsNull(index) ? TValueClass::Null : TValueClass::ByType;
}

// The read-ahead and native paths write UTF-16 text directly, reusing FText as a scratch buffer.
// The other cases format FieldValue through FieldValueText by field type.
void TDBQuery::GetFieldText(int index, QString& out) const {
  if (FReadAhead && FActive && !FEof) {
    AssignUtf16(out, FReadAhead->Value(index));
    return;
  }
  if (FNative && FActive && !FEof) {
    FText.clear();
    FNative->AppendText(index, FText);
    AssignUtf16(out, FText);
    return;
  }
  FieldValueText(FieldValue(index), FieldDataType(index), out);
}

QString TDBQuery::FieldText(int index) const {
  QString text;
  GetFieldText(index, text);
  return text;
}

QString TDBQuery::FieldTextByName(const QString& name) const {
  const int index = FieldIndex(name);
  if (index < 0) throw EDBError(QStringLiteral("Field '") + name + QStringLiteral("' not found"));
  return FieldText(index);
}

// Copies the settings and position, then moves the driver result and the readers. This query keeps
// its own connection.
void TDBQuery::TakeResult(TDBQuery& other) {
  Close();
  FSql = other.FSql;
  FParams = other.FParams;
  FCountFallbackSql = other.FCountFallbackSql;
  FQuery = std::move(other.FQuery);
  FActive = other.FActive;
  FEof = other.FEof;
  FRecNo = other.FRecNo;
  FRowsRead = other.FRowsRead;
  FServerCount = other.FServerCount;
  FCountError = other.FCountError;
  FFieldNames = other.FFieldNames;
  FFieldTypes = other.FFieldTypes;
  FExactValues = std::move(other.FExactValues);
  FNative = std::move(other.FNative);
  FReadAhead = std::move(other.FReadAhead);
  // Clearing these first stops other.Close from finishing or abandoning the moved result. The
  // moved pointers are already null there.
  other.FQuery = QSqlQuery();
  other.FActive = false;
  other.Close();
}
