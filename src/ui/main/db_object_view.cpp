/*
 * Keeps the main window's database tree in step with the source factory's dictionary. Bind sets up
 * the schema combo, builds the root with "Tables" and "Views", and fills them. Refresh relists
 * both for the current schema, and Clear drops everything at logoff. The context menu is built
 * once, on the first Bind, and its items act on the selected level-2 node; Drop Table and View
 * Table Struct are enabled only for a table. The dictionary's current schema and current table are
 * written from the combo and the selection. Table commands go through the factory's SQL executor
 * or TTableStructDlg.
 */
#include "ui/main/db_object_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "db/sql_executor.h"
#include "ui/main/user_dialogs.h"
#include "ui/periphery/table_struct_dlg.h"

namespace {

QIcon PictureIcon(QStyle* style, TDBObjectView::TPicture picture) {
  switch (picture) {
    case TDBObjectView::picDatabase:
      return style->standardIcon(QStyle::SP_DriveHDIcon);
    case TDBObjectView::picTables:
    case TDBObjectView::picViews:
      return style->standardIcon(QStyle::SP_DirIcon);
    case TDBObjectView::picTable:
      return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TDBObjectView::picView:
      return style->standardIcon(QStyle::SP_FileDialogContentsView);
  }
  return QIcon();
}

// Counts ancestors: the root is 0, "Tables" and "Views" are 1, a table or view is 2. A null item
// gives 0.
int Level(const QTreeWidgetItem* item) {
  int level = 0;
  for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) ++level;
  return level;
}

// RAII hourglass cursor.
struct TWaitCursor {
  // The destructor restores the cursor even when a dictionary call throws during Refresh.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TDBObjectView::TDBObjectView(QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaCombo,
                             QObject* parent)
    : QObject(parent), FTree(tree), FSchemaLabel(schemaLabel), FSchemaCombo(schemaCombo) {
  setObjectName(QStringLiteral("DBObjectView"));
  FMenu = new QMenu(tree);
  FMenu->setObjectName(QStringLiteral("pmDB"));
  FTree->setHeaderHidden(true);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A right-click first makes the node under the pointer current, so SelectedObject and
    // SelectedTable below see it.
    if (QTreeWidgetItem* item = FTree->itemAt(pos)) FTree->setCurrentItem(item);
    // A click on empty space leaves the object empty even while some node is still current.
    FMenuObject = FTree->itemAt(pos) ? SelectedObject() : QString();
    // A level-2 node that SelectedTable rejects sits under "Views".
    FMenuObjectIsView = !FMenuObject.isEmpty() && SelectedTable().isEmpty();
    // There is no menu to show until Bind has built it.
    if (FMenuBuilt) FMenu->popup(FTree->viewport()->mapToGlobal(pos));
  });
  // The chosen command runs right after the menu closes; then the object is
  // forgotten, so the same command from the main menu starts empty.
  connect(FMenu, &QMenu::aboutToHide, this, [this] {
    // Queued, so the clear waits for the event loop until after the chosen command has read
    // MenuObject. Clearing directly here would empty it before the command ran.
    QMetaObject::invokeMethod(
        this, [this] { FMenuObject.clear(); }, Qt::QueuedConnection);
  });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(FSchemaCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { SchemaChanged(index); });
}

void TDBObjectView::SetCommands(QAction* viewTableData, const QList<QAction*>& exports) {
  FViewTableData = viewTableData;
  FExports = exports;
}

void TDBObjectView::BuildMenu() {
  if (FMenuBuilt) return;
  FMenuBuilt = true;
  auto add = [this](const QString& name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // Without a hint, the tooltip is the caption without its "&" marks, e.g. "&Drop Table" gives
    // "Drop Table".
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setStatusTip(hint);
    FMenu->addAction(action);
    return action;
  };
  actRefresh = add(QStringLiteral("actRefresh"), QStringLiteral("&Refresh"),
                   QStringLiteral("Refresh Object Tree"));
  actRefresh->setIcon(FTree->style()->standardIcon(QStyle::SP_BrowserReload));
  actCreateTable = add(QStringLiteral("actCreateTable"), QStringLiteral("&Create Table"),
                       QStringLiteral("Create New Table"));
  actDropTable = add(QStringLiteral("actDropTable"), QStringLiteral("&Drop Table"), QString());
  actViewTableStruct =
      add(QStringLiteral("actViewTableStruct"), QStringLiteral("View Table Str&uct"), QString());
  // The main window's actions are only added here; they keep their own connections.
  if (FViewTableData) FMenu->addAction(FViewTableData);
  FMenu->addSeparator();
  for (QAction* action : FExports) FMenu->addAction(action);
  connect(actRefresh, &QAction::triggered, this, [this] { Refresh(); });
  connect(actCreateTable, &QAction::triggered, this, [this] { CreateTable(); });
  connect(actDropTable, &QAction::triggered, this, [this] { DropTable(); });
  connect(actViewTableStruct, &QAction::triggered, this, [this] { ViewTableStruct(); });
}

void TDBObjectView::EnableItems(bool enabled) {
  if (!FMenuBuilt) return;
  actRefresh->setEnabled(enabled);
  actCreateTable->setEnabled(enabled);
  // Even when the items are enabled, the table-only ones stay off without a selected table.
  actDropTable->setEnabled(enabled && !SelectedTable().isEmpty());
  actViewTableStruct->setEnabled(enabled && !SelectedTable().isEmpty());
}

void TDBObjectView::Bind(TDBObjectFactory& factory) {
  FFactory = &factory;
  FDictionary = &factory.GetDictionary();
  // The dictionary needs the connection before the schema and name lists below are read.
  FDictionary->SetConnection(&factory.GetConnection());
  const bool schemas = FDictionary->SupportsSchemas();
  FSchemaLabel->setVisible(schemas);
  FSchemaCombo->setVisible(schemas);
  {
    // Blocked, so that refilling and repositioning the combo does not reach SchemaChanged, which
    // would overwrite the dictionary's current schema and refresh.
    const QSignalBlocker blocker(FSchemaCombo);
    FSchemaCombo->clear();
    if (schemas) {
      FSchemaCombo->addItems(FDictionary->GetSchemas());
      // The dictionary's default schema is chosen first; a schema the dictionary already keeps
      // then wins if the combo has it.
      FSchemaCombo->setCurrentIndex(FSchemaCombo->findText(FDictionary->GetDefaultSchema()));
      // When no schema is kept, the combo's text is adopted. That text is empty if findText gave
      // -1 for the default.
      if (FDictionary->FCurrentSchema.isEmpty())
        FDictionary->FCurrentSchema = FSchemaCombo->currentText();
      const int current = FSchemaCombo->findText(FDictionary->FCurrentSchema);
      if (current >= 0) FSchemaCombo->setCurrentIndex(current);
    } else {
      FDictionary->FCurrentSchema.clear();
    }
    FSchemaCombo->setEnabled(schemas);
  }
  // Built only on the first Bind; later binds reuse the same actions.
  BuildMenu();
  FTree->clear();
  const QString database = FDictionary->GetDatabaseName();
  FRoot = new QTreeWidgetItem(FTree);
  // Kinds with schemas show the database name. Others show only the file name, e.g.
  // "/data/shop.db" as "shop.db", with the full path in the tooltip.
  FRoot->setText(0, schemas ? database : QFileInfo(database).fileName());
  FRoot->setToolTip(0, database);
  FRoot->setIcon(0, PictureIcon(FTree->style(), picDatabase));
  FTables = new QTreeWidgetItem(FRoot, {QStringLiteral("Tables")});
  FTables->setIcon(0, PictureIcon(FTree->style(), picTables));
  // The expand indicator shows even when a list comes back empty.
  FTables->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  FViews = new QTreeWidgetItem(FRoot, {QStringLiteral("Views")});
  FViews->setIcon(0, PictureIcon(FTree->style(), picViews));
  FViews->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  Refresh();
  EnableItems(true);
}

void TDBObjectView::Clear() {
  {
    const QSignalBlocker blocker(FSchemaCombo);
    FSchemaCombo->clear();
    FSchemaCombo->setEnabled(false);
  }
  FTree->clear();
  // Nulled because FTree->clear deleted these items; Refresh, SchemaChanged and Fill rely on FRoot
  // being null or valid.
  FRoot = FTables = FViews = nullptr;
  FFactory = nullptr;
  FDictionary = nullptr;
  if (FMenuBuilt) {
    actRefresh->setEnabled(false);
    actCreateTable->setEnabled(false);
    actDropTable->setEnabled(false);
    actViewTableStruct->setEnabled(false);
  }
}

QString TDBObjectView::CurrentSchema() const {
  // An empty combo, as with kinds without schemas or after Clear, gives an empty schema to the
  // dictionary.
  return FSchemaCombo->count() > 0 ? FSchemaCombo->currentText() : QString();
}

void TDBObjectView::Fill(QTreeWidgetItem* parent, const QStringList& names, TPicture picture) {
  // The old children are taken out and deleted before the new names are added, so a refresh never
  // doubles the nodes.
  qDeleteAll(parent->takeChildren());
  const QIcon icon = PictureIcon(FTree->style(), picture);
  for (const QString& name : names) {
    auto* item = new QTreeWidgetItem(parent, {name});
    item->setIcon(0, icon);
  }
  FRoot->setExpanded(true);
  parent->setExpanded(true);
}

void TDBObjectView::Refresh() {
  // Before Bind or after Clear there is nothing to fill.
  if (!FDictionary || !FRoot) return;
  TWaitCursor wait;
  const QString schema = CurrentSchema();
  Fill(FTables, FDictionary->GetTableNames(schema), picTable);
  Fill(FViews, FDictionary->GetViewNames(schema), picView);
  FTree->scrollToTop();
  // The old nodes were deleted, so the current table and the table-only items are recomputed from
  // whatever node is current now.
  SelectionChanged();
}

void TDBObjectView::SchemaChanged(int index) {
  if (!FDictionary || !FRoot || index < 0) return;
  const QString schema = FSchemaCombo->itemText(index);
  // Once a schema is picked in the combo, the root is named after it instead of the database.
  FRoot->setText(0, schema);
  FDictionary->FCurrentSchema = schema;
  Refresh();
}

QString TDBObjectView::SelectedObject() const {
  QTreeWidgetItem* item = FTree->currentItem();
  // Level 2 alone means a table or a view; SelectedTable also requires the parent to be "Tables".
  if (!item || Level(item) != 2) return QString();
  return item->text(0);
}

QString TDBObjectView::SelectedTable() const {
  QTreeWidgetItem* item = FTree->currentItem();
  if (!item || Level(item) != 2 || item->parent() != FTables) return QString();
  return item->text(0);
}

void TDBObjectView::SelectionChanged() {
  const QString table = SelectedTable();
  // Every selection change overwrites the dictionary's current table, with an empty name when no
  // table is selected.
  if (FDictionary) FDictionary->FCurrentTable = table;
  if (FMenuBuilt && FDictionary) {
    actDropTable->setEnabled(!table.isEmpty());
    actViewTableStruct->setEnabled(!table.isEmpty());
  }
}

void TDBObjectView::DropTable() {
  const QString table = SelectedTable();
  QWidget* window = FTree->window();
  // Without a selected table or a bound factory, only a message is shown.
  if (table.isEmpty() || !FFactory) {
    UiDialogs::ShowMessage(window, QStringLiteral("Please select a table."));
    return;
  }
  if (!UiDialogs::ConfirmOkCancel(window,
                                  QStringLiteral("Drop table ") + table + QStringLiteral("?")))
    return;
  // The drop statement comes from the dictionary, so its form follows the kind. An error from the
  // executor propagates and skips the Refresh.
  FFactory->GetSqlExecutor().Execute(FDictionary->GetDropTableSql(CurrentSchema(), table));
  Refresh();
}

void TDBObjectView::CreateTable() {
  if (!FFactory) return;
  // A new table goes into the schema shown in the combo.
  TTableStructDlg dialog(*FFactory, CurrentSchema(), FTree->window());
  dialog.exec();
  // The tree is relisted only when the dialog reports a created table.
  if (dialog.Created()) Refresh();
}

void TDBObjectView::ViewTableStruct() {
  const QString table = SelectedTable();
  if (table.isEmpty() || !FFactory) {
    UiDialogs::ShowMessage(FTree->window(), QStringLiteral("Please select a table."));
    return;
  }
  // Opens the dialog on the existing table; nothing is refreshed after it closes.
  TTableStructDlg dialog(*FFactory, CurrentSchema(), table, FTree->window());
  dialog.exec();
}
