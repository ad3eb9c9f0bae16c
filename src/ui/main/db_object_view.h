#pragma once
// TDBObjectView: drives the main window's database tree, its schema chooser and
// the tree's context menu. Bind (at logon) fills the schema combo from the
// dictionary (shown only for kinds with schemas), builds the root (named after
// the database, or the chosen schema once it changes) with "Tables" and
// "Views", and lists the schema's tables and views under them. The menu starts
// with "Refresh", "Create Table", "Drop Table", "View Table Struct" and "View
// Table Data" (the main window's command), then the four export commands.
// Selecting a table node makes it the dictionary's current table.
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDBDictionary;
class TDBObjectFactory;

class TDBObjectView : public QObject {
  Q_OBJECT
 public:
  enum TPicture { picDatabase = 0, picTables = 1, picViews = 2, picTable = 3, picView = 4 };

  TDBObjectView(QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaCombo,
                QObject* parent = nullptr);

  // The main window's "View Table Data" and the four export commands, which
  // follow the view's own items in the menu.
  void SetCommands(QAction* viewTableData, const QList<QAction*>& exports);
  void Bind(TDBObjectFactory& factory);
  // Logoff: empties combo and tree, disables the menu items.
  void Clear();
  void Refresh();

  // The selected table or view (level 2), or the selected table only; empty
  // when none.
  QString SelectedObject() const;
  QString SelectedTable() const;
  QString CurrentSchema() const;
  QTreeWidgetItem* Root() const { return FRoot; }
  QTreeWidgetItem* TablesNode() const { return FTables; }
  QTreeWidgetItem* ViewsNode() const { return FViews; }
  QMenu* Menu() const { return FMenu; }
  // While a command of the context menu runs: the table or view it was opened
  // on (empty otherwise, and when it was opened elsewhere in the tree).
  QString MenuObject() const { return FMenuObject; }
  bool MenuObjectIsView() const { return FMenuObjectIsView; }

  QAction* actRefresh = nullptr;
  QAction* actCreateTable = nullptr;
  QAction* actDropTable = nullptr;
  QAction* actViewTableStruct = nullptr;

 private:
  QString FMenuObject;
  bool FMenuObjectIsView = false;
  void BuildMenu();
  void SchemaChanged(int index);
  void SelectionChanged();
  void DropTable();
  void CreateTable();
  void ViewTableStruct();
  void Fill(QTreeWidgetItem* parent, const QStringList& names, TPicture picture);
  void EnableItems(bool enabled);

  QTreeWidget* FTree;
  QLabel* FSchemaLabel;
  QComboBox* FSchemaCombo;
  QMenu* FMenu;
  QAction* FViewTableData = nullptr;
  QList<QAction*> FExports;
  TDBObjectFactory* FFactory = nullptr;
  TDBDictionary* FDictionary = nullptr;
  QTreeWidgetItem* FRoot = nullptr;
  QTreeWidgetItem* FTables = nullptr;
  QTreeWidgetItem* FViews = nullptr;
  bool FMenuBuilt = false;
};
