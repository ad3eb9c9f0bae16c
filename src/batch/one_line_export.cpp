/*
 * Turns one-line export arguments into a convert session. The constructor reads each argument
 * trimmed, makes paths absolute, and picks the convert type from the first given source in the
 * order table, query, query_file, tables. Problem checks the combination of arguments without
 * touching the database. BuildSession creates a session and fills its models for one item or for a
 * table set, reading table lists from the database. SaveSession writes the session and the source
 * connection, without its password, to a session file. ModelAs throws when the factory's models
 * are of other classes, so such sessions fail as exceptions from BuildSession.
 */
#include "batch/one_line_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "base/exception.h"
#include "base/text_file.h"
#include "batch/cmd_line_processor.h"
#include "db/db_logon_option.h"
#include "db/query_source_options.h"
#include "db/schema_choice_options.h"
#include "db/sqlite_db_logon_option.h"
#include "db/table_source_options.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "engine/session/convert_session.h"
#include "sink/excel_dest_set_contain_options.h"
#include "sink/excel_export_options.h"
#include "sink/excel_writer.h"
#include "sink/file_dest_options.h"

namespace {

const QString kTable = QStringLiteral("table");
const QString kQuery = QStringLiteral("query");
const QString kQueryFile = QStringLiteral("query_file");
const QString kTables = QStringLiteral("tables");

// A value that is empty after TrimParamValue counts as not given by Given and by every emptiness
// check below.
QString Value(const QStringList& params, const QString& name) {
  return TrimParamValue(ParamValue(params, name));
}

// The result follows the order of names, not the order of the arguments.
QStringList Given(const QStringList& params, const QStringList& names) {
  QStringList given;
  for (const QString& name : names)
    if (!Value(params, name).isEmpty()) given.append(name);
  return given;
}

QString Absolute(const QString& path) {
  // A relative path is resolved against the current directory and cleaned of "." and ".." parts;
  // an empty path stays empty so the not-given checks still hold.
  return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsXls(const QString& file) {
  // The suffix match ignores case, so "REPORT.XLS" counts as xls.
  return QFileInfo(file).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
}

bool IsWorkbookName(const QString& file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  return suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
}

// The model of a session as the class this export fills in; a session factory
// that registered other classes for the kinds can not take one-line exports.
template <class T, class M>
T& ModelAs(M& model, const char* what) {
  // The cast yields null when the model is of another class, and the error names that model's
  // class.
  auto* typed = dynamic_cast<T*>(&model);
  if (!typed)
    throw Exception(QStringLiteral("A one-line export can not fill the ") + QLatin1String(what) +
                    QStringLiteral(" of class ") + model.ClassName());
  return *typed;
}

}  // namespace

const QStringList& TOneLineExport::SourceArguments() {
  // The list is built once on first use and returned by reference.
  static const QStringList names{kTable, kQuery, kQueryFile, kTables};
  return names;
}

const QStringList& TOneLineExport::SettingArguments() {
  static const QStringList names{QStringLiteral("file"),      QStringLiteral("folder"),
                                 QStringLiteral("file_type"), QStringLiteral("sheet"),
                                 QStringLiteral("schema"),    QStringLiteral("records_per_sheet"),
                                 QStringLiteral("replace"),   QStringLiteral("save_session")};
  return names;
}

QStringList TOneLineExport::GivenSources(const QStringList& params) {
  return Given(params, SourceArguments());
}

QStringList TOneLineExport::GivenSettings(const QStringList& params) {
  return Given(params, SettingArguments());
}

TOneLineExport::TOneLineExport(const QStringList& params) {
  // value(0) gives an empty source when none is given; when several are given the first wins here,
  // and ActionProblem refuses the run.
  FSource = GivenSources(params).value(0);
  FTable = Value(params, kTable);
  FQuery = Value(params, kQuery);
  FQueryFile = Absolute(Value(params, kQueryFile));
  const QString tables = Value(params, kTables);
  // Only exactly "*" selects every table; otherwise the value is split on commas, so "a, ,b" gives
  // ["a","b"].
  FAllTables = tables == QLatin1String("*");
  if (!FAllTables)
    for (const QString& name : tables.split(QLatin1Char(',')))
      if (!name.trimmed().isEmpty()) FTables.append(name.trimmed());
  FFile = Absolute(Value(params, QStringLiteral("file")));
  FFolder = Absolute(Value(params, QStringLiteral("folder")));
  FFileType = Value(params, QStringLiteral("file_type")).toLower();
  FSheet = Value(params, QStringLiteral("sheet"));
  FSchema = Value(params, QStringLiteral("schema"));
  FRecordsPerSheet = Value(params, QStringLiteral("records_per_sheet"));
  FReplace = Value(params, QStringLiteral("replace"));
  FSaveSession = Absolute(Value(params, QStringLiteral("save_session")));
  // With no source FConvertType stays empty, and Problem reports "nothing to run".
  if (FSource == kTable)
    FConvertType = QStringLiteral("TableToExcel");
  else if (FSource == kQuery || FSource == kQueryFile)
    FConvertType = QStringLiteral("QueryToExcel");
  else if (FSource == kTables)
    FConvertType = QStringLiteral("TableSetToExcelSet");
}

QString TOneLineExport::Problem(const TConvertSessionObjectFactory& factory) const {
  if (FSource.isEmpty()) return QStringLiteral("nothing to run");
  const QString what = FSource + QLatin1Char('=');
  if (FSource == kTables) {
    // tables="," passes the emptiness check on the raw value but names no table.
    if (!FAllTables && FTables.isEmpty()) return QStringLiteral("tables= names no table");
    if (FFile.isEmpty() && FFolder.isEmpty())
      return QStringLiteral(
          "tables= needs folder= (a workbook per table) or file= (a sheet per table)");
    if (!FFile.isEmpty() && !FFolder.isEmpty())
      return QStringLiteral("tables= takes folder= or file=, not both");
    if (!FSheet.isEmpty())
      return QStringLiteral(
          "sheet= does not go with tables=: every table gets a sheet of its name");
    if (!FReplace.isEmpty())
      return QStringLiteral(
          "replace= does not go with tables=: a workbook per table is always "
          "new, a sheet per table always replaces its sheet");
    if (!FFileType.isEmpty() && FFolder.isEmpty())
      return QStringLiteral("file_type= goes with folder= (file= names its own type)");
    if (!FFileType.isEmpty() && FFileType != QLatin1String("xlsx") &&
        FFileType != QLatin1String("xls"))
      return QStringLiteral("file_type must be xlsx or xls: ") + FFileType;
  } else {
    if (FFile.isEmpty())
      return what + QStringLiteral(" needs file= (the workbook to write, .xlsx or .xls)");
    if (!FFolder.isEmpty()) return QStringLiteral("folder= goes with tables=, not with ") + what;
    if (!FFileType.isEmpty())
      return QStringLiteral("file_type= goes with tables= and folder= (file= names its own type)");
  }
  // This check applies in both branches, so tables= with file= also needs a workbook suffix.
  if (!FFile.isEmpty() && !IsWorkbookName(FFile))
    return QStringLiteral("file= must name a .xlsx or .xls workbook: ") + FFile;
  if (!FRecordsPerSheet.isEmpty()) {
    bool ok = false;
    const int limit = FRecordsPerSheet.toInt(&ok);
    // Non-numbers fail toInt; "1" is refused and "2" is the smallest accepted limit.
    if (!ok || limit < 2)
      return QStringLiteral("records_per_sheet must be a whole number of at least 2: ") +
             FRecordsPerSheet;
  }
  if (!FReplace.isEmpty() && FReplace != QLatin1String("0") && FReplace != QLatin1String("1"))
    return QStringLiteral("replace must be 0 or 1: ") + FReplace;
  if (!FSchema.isEmpty() && FSource != kTable && FSource != kTables)
    return QStringLiteral("schema= goes with table= or tables=, not with ") + what;
  if (FSource == kQueryFile && !QFileInfo(FQueryFile).isFile())
    return QStringLiteral("query file: ") + FQueryFile + QStringLiteral(" not exists.");
  // A name without a suffix is accepted and gets the default extension in SaveSessionFile; a name
  // with a suffix must be one the factory recognises.
  if (!FSaveSession.isEmpty() && !QFileInfo(FSaveSession).suffix().isEmpty() &&
      !factory.IsSessionFile(FSaveSession)) {
    QStringList extensions = factory.GetExtensions();
    return QStringLiteral("save_session= must end in ") + extensions.join(QStringLiteral(", ")) +
           QStringLiteral(": ") + FSaveSession;
  }
  return QString();
}

QString TOneLineExport::SaveSessionFile(const TConvertSessionObjectFactory& factory) const {
  // Example: save_session=out/run with a DefaultExt of "xyz" becomes ".../out/run.xyz"; a
  // DefaultExt that already starts with '.' is appended unchanged.
  if (FSaveSession.isEmpty() || !QFileInfo(FSaveSession).suffix().isEmpty()) return FSaveSession;
  QString extension = factory.GetFileSetting(FConvertType).DefaultExt;
  if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
  return FSaveSession + extension;
}

int TOneLineExport::RecordLimit(bool xls) const {
  // When given, Problem has already made sure the value is a whole number of at least 2; otherwise
  // the format's maximum row count applies.
  if (!FRecordsPerSheet.isEmpty()) return FRecordsPerSheet.toInt();
  return xls ? TExcelWriter::kXlsMaxRows : TExcelWriter::kXlsxMaxRows;
}

std::unique_ptr<TConvertSession> TOneLineExport::BuildSession(
    TConvertSessionObjectFactory& factory) const {
  const std::unique_ptr<TConvertTypeOptions> convertType =
      TConvertTypeOptions::CreateForConvertType(FConvertType);
  // The convert type options are owned locally and are destroyed when BuildSession returns.
  std::unique_ptr<TConvertSession> session = factory.NewSession(*convertType);
  // A run without windows reads no sample rows.
  session->SetSampling(false);
  if (FSource == kTables)
    ConfigureTableSet(*session);
  else
    ConfigureOneItem(*session);
  session->RowsSelect().SetLoadRowsType(QStringLiteral("All"));
  // Every model is refreshed after all settings are made, so each sees the final configuration.
  for (const auto& model : session->Models()) model->Refresh();
  return session;
}

void TOneLineExport::ConfigureOneItem(TConvertSession& session) const {
  TSourceOptions& source = session.SourceSet().SourceOptions();
  QString sheet = FSheet;
  if (FSource == kTable) {
    auto& table = ModelAs<TTableSourceOptions>(source, "table source");
    // An empty schema= keeps the schema the model already has.
    table.SetSchema(FSchema.isEmpty() ? table.GetSchema() : FSchema);
    table.SetItemName(FTable);
    if (sheet.isEmpty()) sheet = FTable;
  } else {
    auto& query = ModelAs<TQuerySourceOptions>(source, "query source");
    query.SetSql(FSource == kQueryFile ? ReadWholeTextFile(FQueryFile) : FQuery);
    // Example: file "C:/out/report.v2.xlsx" gives the sheet name "report.v2".
    if (sheet.isEmpty()) sheet = QFileInfo(FFile).completeBaseName();
  }
  auto& dest = ModelAs<TFileDestOptions>(session.DestSet().DestOptions(), "workbook destination");
  dest.DestFileOptions().SetDestFile(FFile);
  TExcelExportOptions& workbook = dest.ExcelExportOptions();
  workbook.SetSheetName(sheet);
  workbook.SetSaveType(QStringLiteral("Replace"));
  workbook.SetRecordLimit(RecordLimit(IsXls(FFile)));
  workbook.SetReplaceExistFile(FReplace == QLatin1String("1"));
}

void TOneLineExport::ConfigureTableSet(TConvertSession& session) const {
  auto& sourceSet = ModelAs<TNItemSourceSetOptions>(session.SourceSet(), "table set");
  auto& choice = ModelAs<TSchemaChoiceOptions>(sourceSet.Choice(), "table choice");
  TSourceSchemaOptions& schema = choice.SchemaOptions();
  if (!FSchema.isEmpty()) schema.SetSchema(FSchema);
  // The table list is refreshed from the database even when tables are named explicitly.
  schema.RefreshTableList();
  const QStringList names = FAllTables ? schema.GetTableList() : FTables;
  // Only "*" can give an empty list here, because Problem refuses an explicit list with no names.
  if (names.isEmpty())
    throw Exception(
        QStringLiteral("nothing to run: the schema ") +
        (schema.GetSchema().isEmpty() ? choice.GetSetDescription() : schema.GetSchema()) +
        QStringLiteral(" has no tables"));
  choice.ItemsOptions().SetItems(names);
  // The item's table source shares the session's section with the choice: the
  // same schema, and the first table as a session file names it.
  auto& table = ModelAs<TTableSourceOptions>(sourceSet.SourceOptions(), "table source");
  table.SetSchema(schema.GetSchema());
  table.SetItemName(names.first());
  ModelAs<TNToNItemMapOptions>(session.ItemMap(), "item map").SourceColumns().SetItemNames(names);

  auto& destSet = ModelAs<TNItemDestSetOptions>(session.DestSet(), "destination set");
  auto& container =
      ModelAs<TExcelDestSetContainOptions>(destSet.Container(), "workbook destination set");
  // In folder mode file_type decides, defaulting to xlsx when absent; in file mode the workbook's
  // own suffix decides.
  const bool xls = FFolder.isEmpty() ? IsXls(FFile) : FFileType == QLatin1String("xls");
  container.FDestFolder = FFolder;
  container.FDestFile = FFile;
  container.FEncoding.clear();
  container.FFileType =
      xls ? TExcelDestSetContainOptions::kXlsFileType : TExcelDestSetContainOptions::kXlsxFileType;
  // file= puts each table on its own sheet of one workbook, and folder= gives each table its own
  // workbook.
  container.FStoreType = FFolder.isEmpty() ? TExcelDestSetContainOptions::kOneTableOneSheet
                                           : TExcelDestSetContainOptions::kOneTableOneFile;
  container.FRecordLimit = RecordLimit(xls);
}

void TOneLineExport::SaveSession(TConvertSession& session, TDBLogonOption* connection) const {
  const QString file = SaveSessionFile(session.Factory());
  if (file.isEmpty()) return;
  // An existing file is copied to a ".bak" beside it, replacing any earlier backup.
  if (QFileInfo::exists(file)) {
    const QString backup = file + QStringLiteral(".bak");
    QFile::remove(backup);
    QFile::copy(file, backup);
  }
  QDir().mkpath(QFileInfo(file).absolutePath());
  // A fresh file: keys of whatever the file held before do not linger.
  WriteTextFileAtomically(file, QByteArrayLiteral("\r\n"));
  session.DumpToFile(file);
  if (!connection) return;
  // The connection without its password: it stays in the environment or on
  // the command line of the replay, never in a file. A database file named
  // relative to this run's folder is named whole, like the other paths.
  auto* sqlite = dynamic_cast<TSQLiteDBLogonOption*>(connection);
  const QString database = sqlite ? sqlite->FDatabase : QString();
  // The password and its save flag are blanked on the caller's connection object while saving, and
  // restored afterwards.
  const QString password = std::exchange(connection->FPassword, QString());
  const bool savePassword = std::exchange(connection->FSavePassword, false);
  const auto restore = [&] {
    connection->FPassword = password;
    connection->FSavePassword = savePassword;
    if (sqlite) sqlite->FDatabase = database;
  };
  // A name starting with ':' is left as is, for example SQLite's ":memory:".
  if (sqlite && !database.startsWith(QLatin1Char(':'))) sqlite->FDatabase = Absolute(database);
  try {
    connection->SaveToFile(file, QStringLiteral("SourceDB"));
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
