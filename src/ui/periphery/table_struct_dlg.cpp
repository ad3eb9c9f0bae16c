/*
 * One dialog class works in two modes. The three-argument constructor opens an editable grid for a
 * new table, seeded with an id integer key row. The four-argument one shows an existing table's
 * columns from the factory's dictionary, read-only. In create mode, Create calls CreateTable,
 * which builds the statement in BuildCreateSql, asks for confirmation, runs it through the
 * factory's SQL executor and sets FCreated. Checked and Text return unchecked or empty for a
 * missing cell.
 */
#include "ui/periphery/table_struct_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/exception.h"
#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "db/sql_executor.h"
#include "db/table_info.h"
#include "ui/main/user_dialogs.h"

namespace {

// Dictionary flags arrive as text: "-1" or "true" in any case counts as set, and anything else,
// including empty, does not.
bool TrueText(const QString& text) {
  return text == QLatin1String("-1") ||
         text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TTableStructDlg::IsTypeText(const QString& type) {
  // Accepts space-separated words of letters, digits and underscores, each starting with a letter,
  // optionally followed by a length, max, or precision and scale in parentheses: "varchar(50)",
  // "double precision", "numeric(10, 2)" and "nvarchar(MAX)" match; "int;drop" and "varchar(" do
  // not. The text is trimmed before matching.
  static const QRegularExpression kType(
      QStringLiteral("^[A-Za-z][A-Za-z0-9_]*( [A-Za-z][A-Za-z0-9_]*)*"
                     "(\\s*\\(\\s*(\\d+|max|MAX)\\s*(,\\s*\\d+\\s*)?\\))?$"));
  return kType.match(type.trimmed()).hasMatch();
}

TTableStructDlg::TTableStructDlg(TDBObjectFactory& factory, const QString& schema, QWidget* parent)
    : QDialog(parent), FFactory(factory), FSchema(schema) {
  setObjectName(QStringLiteral("CreateTableDlg"));
  setWindowTitle(QStringLiteral("Create Table"));
  BuildLayout(true);
  // A new table starts with one row: column id, type integer, not nullable, primary key.
  AddColumnRow(QStringLiteral("id"), QStringLiteral("integer"), false, true, QString());
}

TTableStructDlg::TTableStructDlg(TDBObjectFactory& factory, const QString& schema,
                                 const QString& table, QWidget* parent)
    : QDialog(parent), FFactory(factory), FSchema(schema) {
  setObjectName(QStringLiteral("TableStructDlg"));
  setWindowTitle(QStringLiteral("Table Struct - ") + table);
  BuildLayout(false);
  edtTableName->setText(table);
  std::unique_ptr<TTableInfo> info = FFactory.GetDictionary().GetTableInfo(schema, table);
  // Each column's type, nullable flag, key flag and default are looked up by column name in the
  // table info's maps.
  for (const QString& column : info->FColumns)
    AddColumnRow(column, info->FColumnTypes.Value(column), TrueText(info->FNullable.Value(column)),
                 TrueText(info->FPrimaryKeys.Value(column)), info->FDefaults.Value(column));
  // View mode turns off text editing and strips the checkable and enabled flags from both check
  // cells, so the boxes show their state but cannot be toggled.
  grdColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < grdColumns->rowCount(); ++row)
    for (int column : {int(colNullable), int(colPrimaryKey)})
      if (QTableWidgetItem* item = grdColumns->item(row, column))
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
}

void TTableStructDlg::BuildLayout(bool editable) {
  edtTableName = new QLineEdit(this);
  edtTableName->setObjectName(QStringLiteral("edtTableName"));
  edtTableName->setReadOnly(!editable);
  auto* form = new QFormLayout;
  if (!FSchema.isEmpty()) form->addRow(QStringLiteral("Schema"), new QLabel(FSchema, this));
  form->addRow(QStringLiteral("Table &Name"), edtTableName);
  grdColumns = new QTableWidget(0, colCount, this);
  grdColumns->setObjectName(QStringLiteral("grdColumns"));
  grdColumns->setTabKeyNavigation(false);
  grdColumns->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Type"),
                                         QStringLiteral("Nullable"), QStringLiteral("Primary Key"),
                                         QStringLiteral("Default")});
  grdColumns->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
  grdColumns->horizontalHeader()->setSectionResizeMode(colType, QHeaderView::Stretch);
  grdColumns->verticalHeader()->setVisible(false);
  // Defaults are shown for an existing table only: a default is an expression,
  // which the create statement does not take from the grid.
  grdColumns->setColumnHidden(colDefault, editable);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(grdColumns, 1);
  auto* buttons = new QDialogButtonBox(this);
  // Only create mode gets the Add, Delete and Create buttons; Create has the accept role, and the
  // dialog closes only when CreateTable returns true.
  if (editable) {
    btnAddColumn = buttons->addButton(QStringLiteral("&Add Column"), QDialogButtonBox::ActionRole);
    btnAddColumn->setObjectName(QStringLiteral("btnAddColumn"));
    btnDeleteColumn =
        buttons->addButton(QStringLiteral("&Delete Column"), QDialogButtonBox::ActionRole);
    btnDeleteColumn->setObjectName(QStringLiteral("btnDeleteColumn"));
    btnCreate = buttons->addButton(QStringLiteral("C&reate"), QDialogButtonBox::AcceptRole);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(btnAddColumn, &QPushButton::clicked, this, [this] {
      // A new row is an unnamed, nullable varchar(50) column; a row whose name and type are both
      // empty is skipped by BuildCreateSql.
      AddColumnRow(QString(), QStringLiteral("varchar(50)"), true, false, QString());
    });
    connect(btnDeleteColumn, &QPushButton::clicked, this, [this] {
      if (grdColumns->currentRow() >= 0) grdColumns->removeRow(grdColumns->currentRow());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      if (CreateTable()) accept();
    });
  } else {
    buttons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
  }
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(600, 400);
}

void TTableStructDlg::AddColumnRow(const QString& name, const QString& type, bool nullable,
                                   bool key, const QString& defaultValue) {
  const int row = grdColumns->rowCount();
  grdColumns->insertRow(row);
  grdColumns->setItem(row, colName, new QTableWidgetItem(name));
  grdColumns->setItem(row, colType, new QTableWidgetItem(type));
  for (auto [column, checked] :
       {std::pair{int(colNullable), nullable}, std::pair{int(colPrimaryKey), key}}) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    grdColumns->setItem(row, column, item);
  }
  grdColumns->setItem(row, colDefault, new QTableWidgetItem(defaultValue));
}

bool TTableStructDlg::Checked(int row, int column) const {
  const QTableWidgetItem* item = grdColumns->item(row, column);
  return item && item->checkState() == Qt::Checked;
}

QString TTableStructDlg::Text(int row, int column) const {
  const QTableWidgetItem* item = grdColumns->item(row, column);
  return item ? item->text().trimmed() : QString();
}

// Throws Exception with a user message at the first problem. For example, rows (id, integer, key)
// and (name, varchar(50), nullable) give "create table" plus the qualified name, then "(", "id
// integer not null", "name varchar(50)" and "primary key (id)" on separate indented lines joined
// by commas, then ")"; each name is quoted by the dictionary's helper.
QString TTableStructDlg::BuildCreateSql() const {
  const QString table = edtTableName->text().trimmed();
  if (table.isEmpty()) throw Exception(QStringLiteral("Please enter the table name."));
  const TDBHelper& helper = FFactory.GetDictionary().GetDBHelper();
  QStringList lines;
  QStringList keys;
  for (int row = 0; row < grdColumns->rowCount(); ++row) {
    const QString name = Text(row, colName);
    const QString type = Text(row, colType);
    if (name.isEmpty() && type.isEmpty()) continue;
    // The number in the message is 1-based: the third grid row is reported as column 3.
    if (name.isEmpty())
      throw Exception(QStringLiteral("Please enter the name of column %1.").arg(row + 1));
    if (!IsTypeText(type))
      throw Exception(QStringLiteral("The type of column ") + name +
                      QStringLiteral(" is not a type name: ") + type);
    QString line = QStringLiteral("  ") + helper.QuoteName(name) + QLatin1Char(' ') + type;
    // A key column is always written as not null, even when its Nullable box is checked.
    if (!Checked(row, colNullable) || Checked(row, colPrimaryKey))
      line += QStringLiteral(" not null");
    if (Checked(row, colPrimaryKey)) keys << helper.QuoteName(name);
    lines << line;
  }
  if (lines.isEmpty()) throw Exception(QStringLiteral("Please enter at least one column."));
  if (!keys.isEmpty())
    lines << QStringLiteral("  primary key (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
  return QStringLiteral("create table ") + helper.QualifyName(FSchema, table) +
         QStringLiteral(" (\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

// Returns false without executing when the statement cannot be built (after showing the message)
// or when the user cancels; an exception from Execute is not caught here, and FCreated then stays
// unchanged.
bool TTableStructDlg::CreateTable() {
  QString sql;
  try {
    sql = BuildCreateSql();
  } catch (const std::exception& error) {
    UiDialogs::ShowMessage(this, ExceptionMessage(error));
    return false;
  }
  if (!UiDialogs::ConfirmOkCancel(
          this, QStringLiteral("Create the table with this statement?\n\n") + sql))
    return false;
  FFactory.GetSqlExecutor().Execute(sql);
  FCreated = true;
  return true;
}
