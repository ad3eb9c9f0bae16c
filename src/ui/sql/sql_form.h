#pragma once
// TSqlForm: the SQL window, a child of the main window shown maximised. The
// user writes SQL in the editor (edtSql) and runs the selection, or the whole
// text, on the logged-on connection (Run, F8 or F5). Before it runs, DEFINE
// lines and "&&" references are substituted (TDefinedValuesParser) and every
// remaining "&" placeholder is asked for ("Set Value"). A text that begins with
// "select" or "pragma" opens in the query and shows its rows in the grid
// (SqlGrid, fetched on demand); anything else runs as a script, statement after
// statement, and the message panel (memInfo) shows the rows affected in total
// and the seconds it took. Every failure of the database or the connection is
// shown there in red and the window stays usable; a text (or selection) with
// nothing but blanks runs nothing and says so. After a run exactly one of the
// grid panel (pnlGrid) and the message panel (pnlInfo) is visible.
//
// Rows of "select * from" one table can be edited in the grid; the navigator's
// Post writes them (cached updates). The grid's menu copies a column, a row, a
// cell or everything (TPanDBGrid), pastes into a cell and sets the grid font.
// SQL files are opened and saved as UTF-8 text (a byte-order mark read is kept
// when saving); the paths go to the "SqlFileList" recent list.
//
// The window works on the factory's connection, which must outlive it; when
// that connection cannot run other statements while a result is still being
// read (SQL Server through FreeTDS), the window opens a connection of its own
// with the same settings, so a result left open in the grid blocks no one.
// Closing the window closes its query.
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "base/text_file.h"
#include "db/db_query.h"
#include "db/db_script.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QsciScintilla;
class TDBConnection;
class TDBObjectFactory;
class TDefinedValuesParser;
class TPanDBGrid;
class TSqlMruList;
class TSqlResultModel;
class TTextViewerForm;

class TSqlForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSqlForm(QWidget* parent = nullptr);
  ~TSqlForm() override;

  // Works on the factory's connection from now on.
  void SetDBObjectFactory(TDBObjectFactory* factory);
  // The editor's text becomes the file's content (not added to the recent list).
  void LoadSqlFile(const QString& fileName);
  void SetSqlText(const QString& text);
  QString SqlText() const;
  // Text typed (or changed) since the window was opened, loaded or saved.
  bool HasUnsavedText() const;
  // The Run command.
  void RunSql();

  // The file commands.
  void tbLoadClick();
  void tbSaveClick();
  // Post of the navigator: applies the cached edits.
  void PostEdits();

  // For the tests and the main window.
  TSqlResultModel& ResultModel() const { return *FModel; }
  TDBQuery& Query() { return qrySql; }
  QString StatusText() const;
  QString InfoText() const;
  bool InfoIsRed() const { return FInfoRed; }
  TDefinedValuesParser& DefinedValuesParser() const { return *FDefinedValuesParser; }
  TTextViewerForm& TextViewer() const { return *FTextViewer; }

  QsciScintilla* edtSql = nullptr;
  QWidget* pnlGrid = nullptr;
  QToolBar* dbnvgr1 = nullptr;
  TPanDBGrid* SqlGrid = nullptr;
  QWidget* pnlInfo = nullptr;
  QPlainTextEdit* memInfo = nullptr;
  QStatusBar* SqlStatusBar = nullptr;
  QToolBar* tbTools = nullptr;
  QToolButton* btnWrap = nullptr;
  QAction* actClear = nullptr;
  QAction* actRunSql = nullptr;
  QAction* actCopyGrid = nullptr;
  QAction* actPasteGrid = nullptr;
  QAction* actGridFont = nullptr;
  QMenu* pmEdit = nullptr;
  QMenu* pmGrid = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateEditor();
  void CreateToolBar();
  void CreateLowerArea();
  QString TextToRun() const;
  void Execute(const QString& text);
  void RunScript();
  void OpenQuery();
  void ShowResult();
  void ShowGrid(bool grid);
  void SetInfoRed(bool red);
  // The message in red in the message panel, the query closed.
  void ShowFailure(const std::exception& error);
  void AddInfoLine(const QString& line);
  void DeleteFirstInfoLine();
  void SetStatus(const QString& text);
  void CloseQuery();
  void GridCellClick(const QModelIndex& index);
  void ChooseGridFont();
  QString SecondsText(qint64 ms) const;

  TDBObjectFactory* FDBObjectFactory = nullptr;
  TDBConnection* FConnection = nullptr;
  // The window's own connection, when the factory's cannot run other
  // statements while the grid's result is still being read.
  std::unique_ptr<TDBConnection> FOwnConnection;
  TDBQuery qrySql;
  TDBScript scrSql;
  QString FScriptSql;
  bool FQueryRecCount = true;
  std::unique_ptr<TDefinedValuesParser> FDefinedValuesParser;
  std::unique_ptr<TSqlMruList> FSqlMruList;
  TTextViewerForm* FTextViewer = nullptr;
  TSqlResultModel* FModel = nullptr;
  QLabel* FStatusPanel = nullptr;
  QSplitter* FSplitter = nullptr;
  int FAffectedTotal = 0;
  double FElapsed = 0;
  bool FInfoRed = false;
  bool FReconnect = false;
  QStringList FInfoLines;
  TTextEncoding FFileEncoding = TTextEncoding::Utf8;
};
