#include "ui/sql/sql_form.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_dictionary.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/db_object_factory.h"
#include "db/db_provider.h"
#include "db/defined_values_parser.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "ui/framework/user_dialogs.h"
#include "ui/main/user_dialogs.h"
#include "ui/sql/pan_db_grid.h"
#include "ui/sql/sql_mru_list.h"
#include "ui/sql/sql_result_model.h"
#include "ui/sql/text_viewer_form.h"

namespace {

// Description and pattern are separated by '|' in the form UiDialogs takes.
const QString kSqlFilter = QStringLiteral("Sql file (*.sql)|*.sql");
const QString kNothingToRun = QStringLiteral("Nothing to run: the editor holds no statement.");
// Pixel cap applied after columns are fitted to their contents.
constexpr int kMaxColumnWidth = 200;

// The editor shows the hourglass until the run ends, however it ends.
class TEditorWaitCursor {
 public:
  // Sets the hourglass on construction; the destructor restores the I-beam even when an exception
  // leaves Execute.
  explicit TEditorWaitCursor(QsciScintilla* editor) : FEditor(editor) {
    FEditor->viewport()->setCursor(Qt::WaitCursor);
  }
  ~TEditorWaitCursor() { FEditor->viewport()->setCursor(Qt::IBeamCursor); }

 private:
  QsciScintilla* FEditor;
};

// A line that runs on and bends back: the word-wrap button.
QIcon WrapIcon(const QColor& color) {
  // A 20×20 transparent pixmap. A full-width line is drawn at the top. Below it a line runs right,
  // arcs down through a half turn and returns left to x=8 at y=15, where two strokes form an arrow
  // head; a short stub sits at the left of the bottom line.
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 1.6));
  painter.drawLine(QPointF(3, 5), QPointF(17, 5));
  QPainterPath bend;
  bend.moveTo(3, 10);
  bend.lineTo(14, 10);
  bend.arcTo(QRectF(11, 10, 6, 5), 90, -180);
  bend.lineTo(8, 15);
  painter.drawPath(bend);
  painter.drawLine(QPointF(8, 15), QPointF(10.5, 12.5));
  painter.drawLine(QPointF(8, 15), QPointF(10.5, 17.5));
  painter.drawLine(QPointF(3, 15), QPointF(5, 15));
  return QIcon(pixmap);
}

// A plain prefix test on already lowered text, so the caller must lower it first.
bool StartsWithWord(const QString& lowered, const char* word) {
  return lowered.startsWith(QLatin1String(word));
}

}  // namespace

// The defined-values parser is given the address of FScriptSql, so it works on whatever Execute
// has stored there. The ask handler lets the user type each value.
TSqlForm::TSqlForm(QWidget* parent)
    : QWidget(parent),
      FDefinedValuesParser(std::make_unique<TDefinedValuesParser>(&FScriptSql)),
      FSqlMruList(std::make_unique<TSqlMruList>()) {
  setObjectName(QStringLiteral("SqlForm"));
  setWindowTitle(QStringLiteral("Query"));
  FTextViewer = new TTextViewerForm(this);
  FModel = new TSqlResultModel(this);
  FDefinedValuesParser->SetAskHandler([](const QString& prompt, QString& value) {
    return TUserDialogs::Get().InputQuery(QStringLiteral("Set Value"), prompt, value);
  });
  scrSql.SetDataSet(&qrySql);
  qrySql.SetQueryRecCount(true);
  // Only statements that return no rows and affect at least one row are added. The panel
  // refreshes, and events are processed, when the total lands exactly on a multiple of 1000.
  // Example: three statements of 500 rows give totals 500, 1000 (refresh), 1500.
  scrSql.SetAfterExecute([this](const QString&, bool returnedRows, int rowsAffected) {
    if (returnedRows || rowsAffected <= 0) return;
    FAffectedTotal += rowsAffected;
    if (FAffectedTotal % 1000 == 0) {
      FInfoLines = {QStringLiteral("Executing... ") + QString::number(FAffectedTotal) +
                    QStringLiteral(" Affected")};
      memInfo->setPlainText(FInfoLines.first());
      QApplication::processEvents();
    }
  });
  // The error text and a blank line go to the panel in red, the script is aborted, and FReconnect
  // makes RunScript close and reopen the connection.
  scrSql.SetOnError([this](const EDBError& error, const QString&, TScriptErrorAction& action) {
    AddInfoLine(error.Message());
    AddInfoLine(QString());
    SetInfoRed(true);
    action = TScriptErrorAction::Abort;
    FReconnect = true;
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  // The toolbar must exist before it is added. The editor and lower area are parented to
  // FSplitter, so it must be created before them.
  CreateToolBar();
  body->addWidget(tbTools);
  FSplitter = new QSplitter(Qt::Vertical, this);
  FSplitter->setObjectName(QStringLiteral("Splitter"));
  CreateEditor();
  CreateLowerArea();
  // The editor keeps its height and the lower area takes any extra; the start sizes are 150 and
  // 400 pixels.
  FSplitter->setStretchFactor(0, 0);
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({150, 400});
  body->addWidget(FSplitter, 1);
  layout->addLayout(body, 1);
  SqlStatusBar = new QStatusBar(this);
  SqlStatusBar->setObjectName(QStringLiteral("SqlStatusBar"));
  SqlStatusBar->setSizeGripEnabled(false);
  FStatusPanel = new QLabel(SqlStatusBar);
  FStatusPanel->setObjectName(QStringLiteral("pnlStatus"));
  SqlStatusBar->addWidget(FStatusPanel, 1);
  layout->addWidget(SqlStatusBar);
  // The window opens on the message panel, not an empty grid.
  ShowGrid(false);
}

TSqlForm::~TSqlForm() {
  // Detaches the model and closes the query before the members go away.
  CloseQuery();
}

void TSqlForm::CreateEditor() {
  edtSql = new QsciScintilla(FSplitter);
  edtSql->setObjectName(QStringLiteral("edtSql"));
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::TypeWriter);
  auto* lexer = new QsciLexerSQL(edtSql);
  lexer->setDefaultFont(font);
  lexer->setFont(font);
  edtSql->setLexer(lexer);
  edtSql->setFont(font);
  edtSql->setUtf8(true);
  // Margins 0 and 1 are hidden, so there is no number or symbol column.
  edtSql->setMarginWidth(0, 0);
  edtSql->setMarginWidth(1, 0);
  edtSql->setMinimumHeight(60);
  edtSql->setWrapMode(QsciScintilla::WrapNone);
  // The horizontal scroll bar follows the longest line instead of a fixed width.
  edtSql->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
  // Scroll-width tracking makes the scroll width follow the longest line shown so far.
  edtSql->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
  FSplitter->addWidget(edtSql);

  pmEdit = new QMenu(edtSql);
  pmEdit->setObjectName(QStringLiteral("pmEdit"));
  // Each entry creates one menu action with its standard shortcut, bound to the editor slot
  // through a member pointer.
  struct Item {
    const char* Name;
    const char* Caption;
    QKeySequence::StandardKey Key;
    void (QsciScintilla::*Slot)();
  };
  const Item items[] = {{"actCut", "Cut", QKeySequence::Cut, &QsciScintilla::cut},
                        {"actCopy", "Copy", QKeySequence::Copy, &QsciScintilla::copy},
                        {"actPaste", "Paste", QKeySequence::Paste, &QsciScintilla::paste},
                        {"actUndo", "Undo", QKeySequence::Undo, &QsciScintilla::undo}};
  for (const Item& item : items) {
    QAction* action = pmEdit->addAction(QString::fromLatin1(item.Caption));
    action->setObjectName(QString::fromLatin1(item.Name));
    action->setShortcut(item.Key);
    connect(action, &QAction::triggered, edtSql, item.Slot);
  }
  QAction* selectAll = pmEdit->addAction(QStringLiteral("Select All"));
  selectAll->setObjectName(QStringLiteral("actSelectAll"));
  selectAll->setShortcut(QKeySequence::SelectAll);
  // selectAll(true) selects the whole text.
  connect(selectAll, &QAction::triggered, edtSql, [this] { edtSql->selectAll(true); });
  edtSql->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edtSql, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmEdit->popup(edtSql->mapToGlobal(pos)); });
}

void TSqlForm::CreateToolBar() {
  QStyle* s = style();
  tbTools = new QToolBar(this);
  tbTools->setObjectName(QStringLiteral("tbTools"));
  tbTools->setOrientation(Qt::Vertical);
  tbTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbTools->setIconSize(QSize(20, 20));
  QAction* load = tbTools->addAction(s->standardIcon(QStyle::SP_DialogOpenButton), QString());
  load->setObjectName(QStringLiteral("tbLoad"));
  load->setToolTip(QStringLiteral("Open Sql File"));
  connect(load, &QAction::triggered, this, [this] { tbLoadClick(); });
  QAction* save = tbTools->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), QString());
  save->setObjectName(QStringLiteral("tbSave"));
  save->setToolTip(QStringLiteral("Save Sql"));
  connect(save, &QAction::triggered, this, [this] { tbSaveClick(); });
  actClear =
      tbTools->addAction(s->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Clear"));
  actClear->setObjectName(QStringLiteral("actClear"));
  actClear->setToolTip(QStringLiteral("Clear Text"));
  connect(actClear, &QAction::triggered, this, [this] { edtSql->clear(); });
  tbTools->widgetForAction(actClear)->setObjectName(QStringLiteral("tbClear"));
  actRunSql = tbTools->addAction(s->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Run"));
  actRunSql->setObjectName(QStringLiteral("actRunSql"));
  actRunSql->setToolTip(QStringLiteral("Execute"));
  // F8 and F5 both run. The action is added to the form itself with a widget-with-children
  // context, so the keys work while focus is in the editor or the grid.
  actRunSql->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
  actRunSql->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(actRunSql);
  connect(actRunSql, &QAction::triggered, this, [this] { RunSql(); });
  tbTools->widgetForAction(actRunSql)->setObjectName(QStringLiteral("tbRun"));
  btnWrap = new QToolButton(tbTools);
  btnWrap->setObjectName(QStringLiteral("btnWrap"));
  btnWrap->setCheckable(true);
  // The icon is drawn once in the palette's button-text colour at creation.
  btnWrap->setIcon(WrapIcon(palette().color(QPalette::ButtonText)));
  btnWrap->setToolTip(QStringLiteral("Word Wrap"));
  connect(btnWrap, &QToolButton::toggled, this, [this](bool down) {
    edtSql->setWrapMode(down ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  });
  tbTools->addWidget(btnWrap);
}

void TSqlForm::CreateLowerArea() {
  // Page order matters: the grid page is added first and the message page second, and ShowGrid
  // finds this stack as pnlGrid's parent.
  auto* stack = new QStackedWidget(FSplitter);
  stack->setObjectName(QStringLiteral("pnlLower"));
  pnlGrid = new QWidget(stack);
  pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
  auto* gridLayout = new QVBoxLayout(pnlGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setSpacing(0);
  dbnvgr1 = new QToolBar(pnlGrid);
  dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
  dbnvgr1->setIconSize(QSize(16, 16));
  SqlGrid = new TPanDBGrid(pnlGrid);
  SqlGrid->setObjectName(QStringLiteral("SqlGrid"));
  SqlGrid->SetResultModel(FModel);
  // This is in addition to the grid's own click handling, which also chooses the clicked cell for
  // copying.
  connect(SqlGrid, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { GridCellClick(index); });
  QStyle* s = style();
  auto nav = [this, s](const char* name, const char* hint, QStyle::StandardPixmap icon,
                       std::function<void()> run) {
    QAction* action = dbnvgr1->addAction(s->standardIcon(icon), QString());
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromLatin1(hint));
    connect(action, &QAction::triggered, this, [run] { run(); });
  };
  // Clamps the target into 0 … rowCount − 1 and keeps the current column, or 0. With an empty
  // result it does nothing. "Prior" on row 0 asks for -1 and stays on row 0.
  auto go = [this](int row) {
    if (FModel->rowCount() == 0) return;
    const int column = qMax(0, SqlGrid->currentIndex().column());
    SqlGrid->setCurrentIndex(FModel->index(qBound(0, row, FModel->rowCount() - 1), column));
  };
  nav("nbFirst", "First record", QStyle::SP_MediaSkipBackward, [go] { go(0); });
  nav("nbPrior", "Prior record", QStyle::SP_MediaSeekBackward,
      [this, go] { go(SqlGrid->currentIndex().row() - 1); });
  nav("nbNext", "Next record", QStyle::SP_MediaSeekForward, [this, go] {
    const int next = SqlGrid->currentIndex().row() + 1;
    // At the last fetched row, one more batch is fetched so "Next" can move past it.
    if (next >= FModel->rowCount() && FModel->canFetchMore()) FModel->fetchMore();
    go(next);
  });
  nav("nbLast", "Last record", QStyle::SP_MediaSkipForward, [this, go] {
    // Fetches the whole result so the last row is the real last record.
    FModel->FetchAll();
    go(FModel->rowCount() - 1);
  });
  dbnvgr1->addSeparator();
  nav("nbPost", "Post edit", QStyle::SP_DialogApplyButton, [this] { PostEdits(); });
  nav("nbCancel", "Cancel edit", QStyle::SP_DialogCancelButton, [this] {
    // The open editor is closed without keeping its text before the model drops its pending
    // updates.
    SqlGrid->CloseEditor(false);
    FModel->CancelUpdates();
  });
  nav("nbRefresh", "Refresh data", QStyle::SP_BrowserReload, [this] {
    // Nothing runs when no query is active and none was ever set.
    if (!qrySql.IsActive() && qrySql.GetSql().isEmpty()) return;
    // The model is detached before the query re-executes, then attached again by ShowResult.
    FModel->Detach();
    try {
      qrySql.Execute();
      ShowResult();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& error) {
      FInfoLines.clear();
      ShowFailure(error);
    }
  });
  gridLayout->addWidget(dbnvgr1);
  gridLayout->addWidget(SqlGrid, 1);

  pmGrid = new QMenu(SqlGrid);
  pmGrid->setObjectName(QStringLiteral("pmGrid"));
  actGridFont = pmGrid->addAction(QStringLiteral("Font"));
  actGridFont->setObjectName(QStringLiteral("actGridFont"));
  connect(actGridFont, &QAction::triggered, this, [this] { ChooseGridFont(); });
  actCopyGrid = pmGrid->addAction(QStringLiteral("Copy"));
  actCopyGrid->setObjectName(QStringLiteral("actCopyGrid"));
  actCopyGrid->setToolTip(QStringLiteral("Copy From Grid"));
  connect(actCopyGrid, &QAction::triggered, this, [this] { SqlGrid->CopySelection(); });
  actPasteGrid = pmGrid->addAction(QStringLiteral("Paste"));
  actPasteGrid->setObjectName(QStringLiteral("actPasteGrid"));
  actPasteGrid->setToolTip(QStringLiteral("Paste To Grid"));
  connect(actPasteGrid, &QAction::triggered, this, [this] { SqlGrid->PasteFromClipboard(); });
  SqlGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SqlGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmGrid->popup(SqlGrid->viewport()->mapToGlobal(pos)); });

  pnlInfo = new QWidget(stack);
  pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
  auto* infoLayout = new QVBoxLayout(pnlInfo);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  memInfo = new QPlainTextEdit(pnlInfo);
  memInfo->setObjectName(QStringLiteral("memInfo"));
  memInfo->setReadOnly(true);
  memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  infoLayout->addWidget(memInfo);
  stack->addWidget(pnlGrid);
  stack->addWidget(pnlInfo);
  FSplitter->addWidget(stack);
}

// Closes any open result first. A null factory leaves no connection. When the provider cannot keep
// several results open at once, a sibling connection owned by the form (FOwnConnection) is used
// instead of the factory's. Both the query and the script use the chosen connection.
void TSqlForm::SetDBObjectFactory(TDBObjectFactory* factory) {
  CloseQuery();
  FDBObjectFactory = factory;
  FOwnConnection.reset();
  FConnection = factory ? &factory->GetConnection() : nullptr;
  if (FConnection && !FConnection->GetProvider().SupportsMultipleActiveResults()) {
    FOwnConnection = FConnection->NewSibling();
    FConnection = FOwnConnection.get();
  }
  qrySql.SetConnection(FConnection);
  scrSql.SetConnection(FConnection);
  // The query does not fetch its whole result on open; the grid fetches as it scrolls or on
  // demand.
  qrySql.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

void TSqlForm::LoadSqlFile(const QString& fileName) {
  TTextFileContent content;
  // A read failure throws with the file name. The encoding is kept so that saving writes the same
  // one, and the text counts as unmodified afterwards.
  if (!ReadTextFile(fileName, content))
    throw Exception(QStringLiteral("Can not read file ") + fileName);
  FFileEncoding = content.Encoding;
  edtSql->setText(content.Text);
  edtSql->setModified(false);
}

void TSqlForm::SetSqlText(const QString& text) {
  edtSql->setText(text);
  edtSql->setModified(false);
}

QString TSqlForm::SqlText() const {
  return edtSql->text();
}

bool TSqlForm::HasUnsavedText() const {
  // Modified text that is empty or only whitespace does not count as unsaved.
  return edtSql->isModified() && !edtSql->text().trimmed().isEmpty();
}

QString TSqlForm::StatusText() const {
  return FStatusPanel->text();
}

QString TSqlForm::InfoText() const {
  return memInfo->toPlainText();
}

void TSqlForm::tbLoadClick() {
  const QString file = UiDialogs::OpenFileName(this, QString(), kSqlFilter, QStringLiteral("sql"));
  if (file.isEmpty()) return;
  LoadSqlFile(file);
  FSqlMruList->AddFile(file);
}

void TSqlForm::tbSaveClick() {
  // An empty editor returns before any dialog. The absolute path is both written and added to the
  // recent-file list.
  if (edtSql->text().isEmpty()) return;
  const QString file = UiDialogs::SaveFileName(this, QString(), kSqlFilter, QStringLiteral("sql"));
  if (file.isEmpty()) return;
  const QString path = QFileInfo(file).absoluteFilePath();
  WriteTextFileAtomically(path, EncodeText(edtSql->text(), FFileEncoding));
  edtSql->setModified(false);
  FSqlMruList->AddFile(path);
  UiDialogs::ShowMessage(this, QStringLiteral("Sql File \"") + path + QStringLiteral("\" Saved"));
}

QString TSqlForm::TextToRun() const {
  // The editor is asked for its selection each time: QScintilla's own flag
  // (hasSelectedText) stays set after the user typed over a selection.
  const long start = edtSql->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long end = edtSql->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  // Equal start and end means no selection, so the whole text runs. The range is passed in the
  // same position units Scintilla returns.
  return end > start ? edtSql->text(int(start), int(end)) : edtSql->text();
}

// Milliseconds become seconds in the system locale, shortest form, without group separators: 1500
// ms gives "1.5", or "1,5" where the locale uses a comma.
QString TSqlForm::SecondsText(qint64 ms) const {
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(double(ms) / 1000.0, 'g', QLocale::FloatingPointShortest);
}

void TSqlForm::RunSql() {
  FElapsed = 0;
  FAffectedTotal = 0;
  QElapsedTimer timer;
  timer.start();
  SetStatus(QString());
  SetInfoRed(false);
  const QString text = TextToRun();
  if (text.trimmed().isEmpty()) {
    // Nothing runs, and the window says so rather than "0 Affected".
    CloseQuery();
    FInfoLines = {kNothingToRun};
    memInfo->setPlainText(FInfoLines.first());
    ShowGrid(false);
    return;
  }
  FInfoLines = {QStringLiteral("Executing...")};
  memInfo->setPlainText(FInfoLines.first());
  // Whatever the database or the connection answers is shown in red in the
  // message panel; the window stays as usable as before.
  try {
    // The throw is caught below and reported through ShowFailure like any database error.
    if (!FConnection) throw Exception(QStringLiteral("Connection is not defined"));
    // The form's own connection is opened only when a run needs it.
    if (FOwnConnection && !FOwnConnection->IsConnected()) FOwnConnection->Connect();
    // Whether a record count is asked for comes from the dictionary's helper for this text, and
    // defaults to true without a factory.
    FQueryRecCount =
        FDBObjectFactory
            ? FDBObjectFactory->GetDictionary().GetDBHelper().CanUseRecordCount(*FConnection, text)
            : true;
    Execute(text);
  } catch (const EAbort&) {
    // EAbort is rethrown so a user abort reaches the caller instead of the panel.
    throw;
  } catch (const std::exception& error) {
    ShowFailure(error);
  }
  // Drops the first line, normally the "Executing..." placeholder, keeping any messages added
  // after it.
  DeleteFirstInfoLine();
  // An active query means rows came back. The grid shows them and the status bar gets the count,
  // when asked for and available, plus the time. Then it returns.
  if (qrySql.IsActive()) {
    try {
      ShowResult();
      QString status;
      if (qrySql.GetQueryRecCount()) {
        try {
          status = QString::number(qrySql.RecordCount()) + QStringLiteral(" record(s)  ");
        } catch (const std::exception&) {
          // No count: the rows are shown all the same.
        }
      }
      SetStatus(status + SecondsText(timer.elapsed()) + QStringLiteral(" second(s)"));
      return;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& error) {
      ShowFailure(error);
    }
  }
  // Reached for scripts, failures and empty results. Example: 3 affected rows in 250 ms give "3
  // Affected" and "0.25 seconds. ".
  FElapsed = double(timer.elapsed());
  ShowGrid(false);
  AddInfoLine(QString::number(FAffectedTotal) + QStringLiteral(" Affected"));
  AddInfoLine(SecondsText(timer.elapsed()) + QStringLiteral(" seconds. "));
}

void TSqlForm::ShowFailure(const std::exception& error) {
  // The query is closed before the message is shown, so the grid never shows a failed result.
  CloseQuery();
  AddInfoLine(ExceptionMessage(error));
  SetInfoRed(true);
  ShowGrid(false);
}

void TSqlForm::Execute(const QString& text) {
  CloseQuery();
  FScriptSql = text;
  TLog::GetLogger().Debug(FScriptSql);
  TEditorWaitCursor waitCursor(edtSql);
  SetInfoRed(false);
  ShowGrid(false);
  FDefinedValuesParser->CollectDefines();
  FDefinedValuesParser->ReplaceDefinedValues();
  scrSql.SetSql(FScriptSql);
  scrSql.ClearMacros();
  for (const QString& name : scrSql.MacroNames())
    scrSql.SetMacroValue(name, FDefinedValuesParser->AskValue(name));
  const QString lowered = FScriptSql.trimmed().toLower();
  if (!StartsWithWord(lowered, "select") && !StartsWithWord(lowered, "pragma")) {
    RunScript();
    return;
  }
  qrySql.SetSql(FScriptSql);
  bool count = FQueryRecCount;
  if (StartsWithWord(lowered, "pragma") || FScriptSql.toLower().contains(QLatin1String(" pivot")))
    count = false;
  qrySql.SetQueryRecCount(count);
  try {
    qrySql.Open();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& error) {
    const QString message = ExceptionMessage(error).trimmed();
    // This message gets exactly one more Open; a second failure propagates to the caller.
    if (message == QLatin1String("Invalid expression")) {
      qrySql.Open();
    } else if (count && (message.startsWith(QLatin1String("23")) ||
                         message.startsWith(
                             QLatin1String("Cannot access field 'count(*)' as type Integer")))) {
      // A count failure turns counting off and re-runs the whole Execute, which asks for macro
      // values again. The retry cannot loop, because count is then false.
      FQueryRecCount = false;
      Execute(text);
    } else {
      // Any other open error is shown in red on the message panel.
      AddInfoLine(ExceptionMessage(error));
      SetInfoRed(true);
      ShowGrid(false);
    }
  }
}

void TSqlForm::RunScript() {
  // The script's statements use the run's counting choice.
  qrySql.SetQueryRecCount(FQueryRecCount);
  // Cleared before the run so only an error from this script triggers a reconnect.
  FReconnect = false;
  try {
    scrSql.Execute();
  } catch (const EAbort&) {
    // A failing statement ended the script; its message is shown.
  }
  // After a script error, the query and connection are closed and the connection reopened before
  // the next run.
  if (FReconnect) {
    FReconnect = false;
    CloseQuery();
    FConnection->Close();
    FConnection->Open();
  }
}

void TSqlForm::ShowResult() {
  // Attaching first makes columnCount valid for the width pass below.
  FModel->Attach(&qrySql);
  QString schema;
  QString table;
  // When the SQL parses as a select of all columns from one table, the model gets that table and
  // the helper, so grid edits can be posted.
  if (FDBObjectFactory && ParseSelectAllTable(qrySql.GetSql(), schema, table))
    FModel->SetUpdateTable(&FDBObjectFactory->GetDictionary().GetDBHelper(), schema, table);
  ShowGrid(true);
  SqlGrid->resizeColumnsToContents();
  // Columns are fitted to their contents and then capped at 200 pixels.
  for (int column = 0; column < FModel->columnCount(); ++column)
    if (SqlGrid->columnWidth(column) > kMaxColumnWidth)
      SqlGrid->setColumnWidth(column, kMaxColumnWidth);
}

void TSqlForm::ShowGrid(bool grid) {
  // Relies on pnlGrid's parent being the stack built in CreateLowerArea.
  auto* stack = static_cast<QStackedWidget*>(pnlGrid->parentWidget());
  stack->setCurrentWidget(grid ? pnlGrid : pnlInfo);
}

void TSqlForm::SetInfoRed(bool red) {
  FInfoRed = red;
  QPalette palette = memInfo->palette();
  // FInfoRed records the colour so it can be read back later.
  palette.setColor(QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
  memInfo->setPalette(palette);
}

void TSqlForm::AddInfoLine(const QString& line) {
  FInfoLines << line;
  // The panel is rewritten from the whole list each time, so FInfoLines and memInfo stay
  // identical.
  memInfo->setPlainText(FInfoLines.join(QLatin1Char('\n')));
}

void TSqlForm::DeleteFirstInfoLine() {
  if (!FInfoLines.isEmpty()) FInfoLines.removeFirst();
  memInfo->setPlainText(FInfoLines.join(QLatin1Char('\n')));
}

void TSqlForm::SetStatus(const QString& text) {
  FStatusPanel->setText(text);
}

void TSqlForm::CloseQuery() {
  // The model is detached before the query closes, so it no longer refers to an open result.
  FModel->Detach();
  qrySql.Close();
}

void TSqlForm::PostEdits() {
  // The open editor's text is committed first, so it counts among the pending updates. Each
  // failure is logged, then shown in red with a blank line after it.
  SqlGrid->CloseEditor(true);
  if (!FModel->HasPendingUpdates()) return;
  FModel->ApplyUpdates([this](const QString& message) {
    TLog::GetLogger().Error(message);
    AddInfoLine(message);
    AddInfoLine(QString());
    SetInfoRed(true);
  });
}

void TSqlForm::GridCellClick(const QModelIndex& index) {
  if (!index.isValid() || !SqlGrid->IsOpen()) return;
  const TFieldType type = FModel->FieldType(index.column());
  // Memo, wide memo and byte fields open the shown value in the text viewer on a single click.
  if (type == ftMemo || type == ftWideMemo || type == ftVarBytes)
    FTextViewer->ShowText(FModel->ValueText(index.row(), index.column()));
}

void TSqlForm::ChooseGridFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, SqlGrid->font(), this);
  // A cancelled dialog leaves the grid's font unchanged.
  if (ok) SqlGrid->setFont(font);
}

void TSqlForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each time the window is shown, focus goes back to the editor.
  edtSql->setFocus();
}

void TSqlForm::closeEvent(QCloseEvent* event) {
  // Closing the window releases the open result.
  CloseQuery();
  QWidget::closeEvent(event);
}
