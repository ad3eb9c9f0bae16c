/*
 * Reads rows from a database through a TDBQuery. Open runs FSql as a script through FScript, and
 * OpenFirst runs a table's limited select directly. Both then fill the column names and count the
 * rows. SetConnection must come before any open, because it also makes the dialect helper that
 * OpenFirst and CountRecords use. BeginReading holds a read-only scope from the first open until
 * EndReading, which Close and the destructor call. OpenAhead marks a run that the very next Open
 * may keep instead of running FSql again.
 */
#include "db/uni_db_reader.h"

#include <mutex>
#include <utility>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/db_object_factory.h"
#include "db/db_provider.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Separates the statement text from the database message in log lines.
const QString kCrLf = QStringLiteral("\r\n");

// Applied to every fresh query, because RecreateQuery replaces the query object and its options
// would otherwise be lost.
void ConfigureQuery(TDBQuery& query) {
  query.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

// For example, "select * from t" becomes "select count(1) from (select * from t) a", with the text
// wrapped as a derived table named a.
QString CountSql(const QString& sql) {
  return QStringLiteral("select count(1) from (") + sql + QStringLiteral(") a");
}

}  // namespace

// The first query reads forward-only, fetches 50 rows at a time and asks the server for a row
// count. FScript runs on this query and sends its errors to OnScriptError.
TUniDBReader::TUniDBReader() : FQuery(std::make_unique<TDBQuery>()) {
  FQuery->SetUniDirectional(true);
  FQuery->SetFetchRows(50);
  FQuery->SetQueryRecCount(true);
  FScript.SetDataSet(FQuery.get());
  // The error action is left as it comes.
  FScript.SetOnError([this](const EDBError& error, const QString& statement, TScriptErrorAction&) {
    OnScriptError(error, statement);
  });
}

TUniDBReader::~TUniDBReader() {
  EndReading();
}

void TUniDBReader::BeginReading() {
  // This only acts when a connection is set and no scope is held, so a second call before
  // EndReading keeps the first scope.
  if (!FReadOnly && FConnection) FReadOnly = std::make_unique<TReadOnlyScope>(FConnection);
}

void TUniDBReader::EndReading() {
  // The query closes before the scope is released, so no result stays open outside the read-only
  // use.
  FQuery->Close();
  FReadOnly.reset();
}

QString TUniDBReader::StatementCountProblem() const {
  // Only query sources are checked, so table sources and an unset connection always pass.
  if (!FConnection || FSourceKind != QLatin1String("Query")) return QString();
  const TDBProvider& provider = FConnection->GetProvider();
  if (provider.RunsQueryBatches()) return QString();
  // The provider inspects the text on the shared database handle, so the driver mutex is held for
  // the call.
  const std::lock_guard lock(FConnection->DriverMutex());
  const int count = provider.CountStatements(FConnection->GetSqlDatabase(), FSql);
  // Texts of zero or one statement pass.
  if (count <= 1) return QString();
  return QStringLiteral("An export's query must be one statement; this one holds %1.").arg(count);
}

void TUniDBReader::SetConnection(TDBConnection* connection) {
  // Reading on the old connection ends before the reader switches, which also closes the old
  // query.
  EndReading();
  FConnection = connection;
  FQuery->SetConnection(connection);
  FScript.SetConnection(connection);
  ConfigureQuery(*FQuery);
  FQuery->SetQueryRecCount(true);
  // The connection is dereferenced here, so it must not be null.
  FDBHelper = TDBObjectFactory::NewDBHelper(connection->GetProviderName());
}

void TUniDBReader::RecreateQuery() {
  // Only the fetch size and the record-count setting carry over. Open sets direction and counting
  // again on the fresh query.
  auto fresh = std::make_unique<TDBQuery>(FConnection);
  fresh->SetFetchRows(FQuery->GetFetchRows());
  fresh->SetQueryRecCount(FQuery->GetQueryRecCount());
  ConfigureQuery(*fresh);
  FQuery = std::move(fresh);
  FScript.SetDataSet(FQuery.get());
}

void TUniDBReader::FillColumnNames() {
  // Names are taken once until Close clears them. A script that leaves no active result gives no
  // names.
  if (FColumnNames.isEmpty() && FQuery->IsActive()) FColumnNames = FQuery->FieldNames();
}

bool TUniDBReader::IsReadOnlySql() const {
  // Without a connection the text counts as read-only.
  if (!FConnection) return true;
  // Held: a query of this connection may be reading on a thread of its own.
  const std::lock_guard lock(FConnection->DriverMutex());
  return FConnection->GetProvider().IsReadOnlyScript(FConnection->GetSqlDatabase(), FSql);
}

void TUniDBReader::OpenAhead() {
  Open();
  FOpenedAhead = true;
  FOpenedAheadSql = FSql;
}

void TUniDBReader::Open() {
  TLogger& log = TLog::GetLogger();
  log.Debug(QStringLiteral("TUniDBReader.Open"));
  log.Debug(FSql);
  // The flag is cleared whatever happens next, so only the Open right after OpenAhead can keep its
  // run.
  const bool ahead = std::exchange(FOpenedAhead, false);
  // A text that returned no result ran all the same: it is not run again.
  if (ahead && FOpenedAheadSql == FSql && FRecNo == 1 &&
      (!FQuery->IsActive() || FQuery->RecNo() <= 1)) {
    // The run is kept only when the text is unchanged, FRecNo is still 1 and the query is inactive
    // or at its first row. For example, OpenAhead followed by Open before any Next runs nothing
    // twice.
    log.Debug(QStringLiteral("TUniDBReader.Open: the result opened ahead is read"));
    return;
  }
  // A text of several statements is refused here with EDBError, before the read-only scope starts
  // or anything runs.
  FQuery->Close();
  const QString problem = StatementCountProblem();
  if (!problem.isEmpty()) throw EDBError(problem);
  BeginReading();
  RecreateQuery();
  const QString lower = FSql.toLower();
  // A text that does not only read gets count -1 in CountRecords and no fallback count statement.
  FCountable = IsReadOnlySql();
  // Only a text containing "declare " in any case gets a scrollable result; every other text is
  // read forward-only.
  FQuery->SetUniDirectional(!lower.contains(QLatin1String("declare ")));
  FQuery->SetQueryRecCount(FCountable && !lower.contains(QLatin1String(" pivot")) &&
                           !lower.contains(QLatin1String(" unpivot")));
  // An empty fallback keeps the query from wrapping a writing text in a count.
  FQuery->SetCountFallbackSql(FCountable ? CountSql(FSql) : QString());
  FScript.SetSql(FSql);
  FScript.Execute();
  FillColumnNames();
  CountRecords();
  // Row numbering starts at 1 once the rows are counted.
  FRecNo = 1;
}

void TUniDBReader::OpenFirst(int rowLimit) {
  // Query sources are opened whole; only table sources get a first-n sample.
  if (FSourceKind == QLatin1String("Query")) {
    const QString problem = StatementCountProblem();
    if (!problem.isEmpty()) throw EDBError(problem);
    // A text that writes is only checked for compile errors, so it runs once later in the
    // conversion.
    if (!IsReadOnlySql()) {
      // A statement the database cannot compile is reported as it would be
      // by running it.
      if (FConnection) {
        const std::lock_guard lock(FConnection->DriverMutex());
        const QString error =
            FConnection->GetProvider().CompileError(FConnection->GetSqlDatabase(), FSql);
        if (!error.isEmpty()) throw EDBError(error);
      }
      // Not run for a sample: the conversion runs it, once.
      TLog::GetLogger().Debug(
          QStringLiteral("TUniDBReader.OpenFirst: no sample of a statement that writes"));
      // Close leaves the reader with no column names and a count of 0.
      Close();
      return;
    }
    Open();
    return;
  }
  BeginReading();
  // FSql now holds the limited form, and later count statements and Opens use it.
  FSql = FDBHelper->GetTopNSql(FSql, rowLimit);
  FCountable = true;  // a table's first rows: a plain select
  TLogger& log = TLog::GetLogger();
  log.Debug(QStringLiteral("TUniDBReader.OpenFirst"));
  log.Debug(FSql);
  FQuery->Close();
  FQuery->SetUniDirectional(true);
  FQuery->SetSql(FSql);
  FQuery->SetCountFallbackSql(CountSql(FSql));
  // Only a trimmed "Invalid expression" message leads to a second Execute, and an error from that
  // retry is not caught here. Every other error is dropped, which leaves the sample empty.
  try {
    FQuery->Execute();
  } catch (const Exception& error) {
    // A sample that cannot be read is an empty sample; one driver answers a
    // first attempt with "Invalid expression" and must be asked again.
    if (error.Message().trimmed() == QLatin1String("Invalid expression")) FQuery->Execute();
  }
  FillColumnNames();
  CountRecords();
}

void TUniDBReader::CountRecords() {
  // A non-countable text gets -1 without running any count.
  if (!FCountable) {
    FRecordCount = -1;
    return;
  }
  // The server's count is used only where the dialect helper allows it for this connection and
  // text; FConnection must be set here.
  if (FDBHelper && FDBHelper->CanUseRecordCount(*FConnection, FSql)) {
    try {
      FRecordCount = FQuery->RecordCount();
      return;
    } catch (const Exception& error) {
      // The query tried its fallback count already; a third one would run
      // the text once more for nothing.
      if (FQuery->GetQueryRecCount() && !FQuery->GetCountFallbackSql().isEmpty()) {
        TLog::GetLogger().Debug(QStringLiteral("count query error: ") +
                                FQuery->GetCountFallbackSql() + kCrLf + error.Message());
        FRecordCount = -1;
        return;
      }
    }
  }
  // The count runs on a separate query, so the open result keeps its position.
  const QString countSql = CountSql(FSql);
  TDBQuery count(FConnection);
  count.SetSql(countSql);
  try {
    count.Execute();
    // Column 0 is read as text, and a text that is not a number converts to 0.
    FRecordCount = count.FieldText(0).toInt();
  } catch (const Exception& error) {
    TLog::GetLogger().Debug(QStringLiteral("count query error: ") + countSql + kCrLf +
                            error.Message());
    FRecordCount = -1;
  }
}

void TUniDBReader::Close() {
  FOpenedAhead = false;
  FColumnNames.clear();
  EndReading();
  // Close leaves a count of 0, not the -1 that means "unknown".
  FRecordCount = 0;
}

void TUniDBReader::GotoIndex(int rowNumber) {
  TLog::GetLogger().Debug(QStringLiteral("TUniDBReader.GotoIndex, param index: %1, self index: "
                                         "%2, RecNo: %3")
                              .arg(rowNumber)
                              .arg(FRecNo)
                              .arg(FQuery->RecNo()));
  // The reader never moves backward. For example, with FRecNo at 3, GotoIndex(5) calls Next twice,
  // while GotoIndex(2) leaves the position as it is.
  if (rowNumber == 1 && FRecNo != 1) {
    if (!FQuery) throw Exception(QStringLiteral("Query is nil"));
    if (!FQuery->IsActive()) throw Exception(QStringLiteral("Query is not active"));
    if (FQuery->Eof()) throw Exception(QStringLiteral("Query is end"));
  }
  while (FRecNo < rowNumber) Next();
}

void TUniDBReader::Next() {
  // FRecNo is kept by the reader itself, alongside the query's own position.
  ++FRecNo;
  FQuery->Next();
}

void TUniDBReader::OnScriptError(const EDBError& error, const QString& statement) {
  // Each script error is written twice: a debug line on the default logger and an error line on
  // "cmdline".
  TLog::GetLogger().Debug(QStringLiteral("Script Error: ") + statement + kCrLf + error.Message());
  TLog::GetLogger(QStringLiteral("cmdline"))
      .Error(QStringLiteral("Run sql error: ") + statement + kCrLf + error.Message());
}
