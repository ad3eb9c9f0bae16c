#pragma once
// TOneLineExport: an export given whole on the command line, without a session
// file —
//   table=NAME       one table or view into one sheet      ("TableToExcel")
//   query=SQL        the result of a query into one sheet  ("QueryToExcel")
//   query_file=FILE  the same with the query read from FILE
//   tables=A,B,C     several tables (tables=* every table of the schema), each
//                    into a workbook of its own in folder=DIR (file_type=xlsx
//                    or xls) or into a sheet of its own in file=OUT
//                    ("TableSetToExcelSet")
// with file=OUT.xlsx|.xls, sheet=, schema=, records_per_sheet= and replace=1.
//
// The arguments become the session a session file of that kind would give:
// the session object factory makes the session and its option models, and the
// arguments are set on those models; the run then takes the path of every
// session (TConvertSessionCmdHandler::Run). save_session=FILE writes exactly
// that session, with the connection in its [SourceDB] section but never the
// password, so the one-liner can be replayed with session=FILE.
//
// Paths are made absolute, so a saved session means the same files wherever it
// is replayed from.
#include <QString>
#include <QStringList>
#include <memory>

class TConvertSession;
class TConvertSessionObjectFactory;
class TDBLogonOption;

class TOneLineExport {
 public:
  // The arguments that choose a one-line export: each is an action of its own.
  static const QStringList& SourceArguments();
  // The arguments that only a one-line export reads. Arguments that shape the
  // written workbook of a one-line export belong here too.
  static const QStringList& SettingArguments();
  // The source and setting arguments given with a value, in the order of the lists.
  static QStringList GivenSources(const QStringList& params);
  static QStringList GivenSettings(const QStringList& params);

  // Reads the arguments; nothing is checked yet.
  explicit TOneLineExport(const QStringList& params);

  // Empty when the arguments make one export; else what is wrong with them.
  // The factory knows the session file extensions (save_session).
  QString Problem(const TConvertSessionObjectFactory& factory) const;
  // The session of the export, configured and refreshed (needs the logon:
  // the models read the schema and its tables). Raises Exception when the
  // schema has no table for tables=*.
  std::unique_ptr<TConvertSession> BuildSession(TConvertSessionObjectFactory& factory) const;
  // Writes the session to the save_session file (an existing file is kept as
  // name + ".bak" and replaced) and, when a connection is given, its settings
  // without the password into the [SourceDB] section.
  void SaveSession(TConvertSession& session, TDBLogonOption* connection) const;

  const QString& ConvertType() const { return FConvertType; }
  // The save_session file (absolute, with the kind's extension), or empty.
  QString SaveSessionFile(const TConvertSessionObjectFactory& factory) const;

 private:
  void ConfigureOneItem(TConvertSession& session) const;
  void ConfigureTableSet(TConvertSession& session) const;
  // The sheet's row limit: records_per_sheet, else the format's last row.
  int RecordLimit(bool xls) const;

  QString FSource;  // the source argument given first
  QString FTable;
  QString FQuery;
  QString FQueryFile;
  QStringList FTables;
  bool FAllTables = false;
  QString FFile;
  QString FFolder;
  QString FFileType;
  QString FSheet;
  QString FSchema;
  QString FRecordsPerSheet;
  QString FReplace;
  QString FSaveSession;
  QString FConvertType;
};
