/*
 * A modal dialog that shows the rows of one statement in a read-only grid through TSqlResultModel.
 * OpenSql closes any earlier query, opens the new one on the connection set by SetDBObjectFactory,
 * shows a record count when the dialect helper allows counting, attaches the model and sizes the
 * columns. ShowSql adds the modal run and closes the query afterwards. The toolbar moves the
 * grid's current row and fetches more rows when a move runs past those held.
 */
#include "ui/sql/view_data_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_dictionary.h"
#include "db/db_helper.h"
#include "db/db_object_factory.h"
#include "ui/framework/grid_copy.h"
#include "ui/sql/sql_result_model.h"

namespace {

// Set on the query; Attach takes it from there as the model's batch size.
constexpr int kFetchRows = 50;
// Applied after resizeColumnsToContents so one long text column does not push the others out of
// view.
constexpr int kMaxColumnWidth = 200;

}  // namespace

TViewDataForm::TViewDataForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ViewDataForm"));
  setWindowTitle(QStringLiteral("View Data"));
  qrySql.SetFetchRows(kFetchRows);
  qrySql.SetQueryRecCount(true);
  FModel = new TSqlResultModel(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  dbnvgr1 = new QToolBar(this);
  dbnvgr1->setObjectName(QStringLiteral("dbnvgr1"));
  dbnvgr1->setIconSize(QSize(16, 16));
  txtCount = new QLabel(this);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  top->addWidget(dbnvgr1);
  top->addStretch(1);
  top->addWidget(txtCount);
  layout->addLayout(top);
  grdData = new QTableView(this);
  grdData->setObjectName(QStringLiteral("grdData"));
  grdData->setModel(FModel);
  // Attach clears the update table, so the model offers no editable cells here either.
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdData->setTabKeyNavigation(false);
  InstallGridCopy(grdData);
  grdData->verticalHeader()->setDefaultSectionSize(grdData->fontMetrics().height() + 6);
  layout->addWidget(grdData, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);

  QStyle* s = style();
  // Clamps the row to 0..rowCount-1 and keeps the current column, or column 0 when nothing is
  // current; Prior on row 0 asks for -1 and stays on row 0.
  auto go = [this](int row) {
    if (FModel->rowCount() == 0) return;
    const int column = qMax(0, grdData->currentIndex().column());
    grdData->setCurrentIndex(FModel->index(qBound(0, row, FModel->rowCount() - 1), column));
  };
  struct Nav {
    const char* Name;
    const char* Hint;
    QStyle::StandardPixmap Icon;
    std::function<void()> Run;
  };
  const Nav navs[] = {{"nbFirst", "First record", QStyle::SP_MediaSkipBackward, [go] { go(0); }},
                      {"nbPrior", "Prior record", QStyle::SP_MediaSeekBackward,
                       [this, go] { go(grdData->currentIndex().row() - 1); }},
                      {"nbNext", "Next record", QStyle::SP_MediaSeekForward,
                       [this, go] {
                         const int next = grdData->currentIndex().row() + 1;
                         // Next past the last row held reads one more batch first, so the grid
                         // moves on instead of stopping at the end of what was read.
                         if (next >= FModel->rowCount() && FModel->canFetchMore())
                           FModel->fetchMore();
                         go(next);
                       }},
                      {"nbLast", "Last record", QStyle::SP_MediaSkipForward, [this, go] {
                         // Last reads the whole result before moving, so it really lands on the
                         // final row.
                         FModel->FetchAll();
                         go(FModel->rowCount() - 1);
                       }}};
  for (const Nav& nav : navs) {
    QAction* action = dbnvgr1->addAction(s->standardIcon(nav.Icon), QString());
    action->setObjectName(QString::fromLatin1(nav.Name));
    action->setToolTip(QString::fromLatin1(nav.Hint));
    // The std::function is copied into the slot because navs is a local array that ends with the
    // constructor.
    std::function<void()> run = nav.Run;
    connect(action, &QAction::triggered, this, [run] { run(); });
  }
  resize(760, 480);
}

TViewDataForm::~TViewDataForm() {
  CloseQuery();
}

void TViewDataForm::SetDBObjectFactory(TDBObjectFactory* factory) {
  FDBObjectFactory = factory;
  qrySql.SetConnection(factory ? &factory->GetConnection() : nullptr);
  qrySql.SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

void TViewDataForm::CloseQuery() {
  FModel->Detach();
  qrySql.Close();
}

void TViewDataForm::OpenSql(const QString& sql) {
  // The model is detached and the query closed before the statement changes, so the model never
  // reads from a query being reopened.
  CloseQuery();
  qrySql.SetSql(sql);
  bool count = true;
  if (FDBObjectFactory)
    count = FDBObjectFactory->GetDictionary().GetDBHelper().CanUseRecordCount(
        FDBObjectFactory->GetConnection(), sql);
  qrySql.SetQueryRecCount(count);
  qrySql.Open();
  txtCount->clear();
  if (count) {
    // A failed count only leaves the label empty; the rows are still shown.
    try {
      txtCount->setText(QString::number(qrySql.RecordCount()) + QStringLiteral(" Records"));
    } catch (const std::exception&) {
      // The server could not count them: no count, the rows all the same.
      txtCount->clear();
    }
  }
  FModel->Attach(&qrySql);
  grdData->resizeColumnsToContents();
  for (int column = 0; column < FModel->columnCount(); ++column)
    if (grdData->columnWidth(column) > kMaxColumnWidth)
      grdData->setColumnWidth(column, kMaxColumnWidth);
}

bool TViewDataForm::ShowSql(const QString& sql) {
  OpenSql(sql);
  if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
    move(top->geometry().center() - rect().center());
  exec();
  // Reached however the dialog was closed; a failure in OpenSql propagates before exec is reached.
  CloseQuery();
  return true;
}

bool TViewDataForm::ShowTable(const QString& schema, const QString& table) {
  if (!FDBObjectFactory) throw Exception(QStringLiteral("Connection is not defined"));
  return ShowSql(FDBObjectFactory->GetDictionary().GetSelectAllSql(schema, table));
}

void TViewDataForm::ShowTableData(TDBObjectFactory& factory, const QString& schema,
                                  const QString& table, QWidget* parent) {
  // The form lives on the stack, so its destructor closes the query when the call returns.
  TViewDataForm form(parent);
  form.SetDBObjectFactory(&factory);
  form.ShowTable(schema, table);
}
