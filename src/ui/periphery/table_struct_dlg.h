#pragma once
// TTableStructDlg: the table-creation tool of the database tree. Opened on a
// table ("View Table Struct") it shows the table's columns with their types,
// nullability, primary key and defaults, read through the dictionary, read-only.
// Opened without one ("Create Table") it offers a table name and a grid of
// columns (name, type, nullable, primary key); "Create" builds the create table
// statement, shows it for confirmation and runs it through the script
// executor. Names are quoted by the dialect helper; a type must read like a
// type name with an optional size ("varchar(40)", "decimal(10,2)"), so no text
// of the grid can add a statement of its own.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDBObjectFactory;

class TTableStructDlg : public QDialog {
  Q_OBJECT
 public:
  // Create Table.
  TTableStructDlg(TDBObjectFactory& factory, const QString& schema, QWidget* parent = nullptr);
  // View Table Struct.
  TTableStructDlg(TDBObjectFactory& factory, const QString& schema, const QString& table,
                  QWidget* parent = nullptr);

  // The statement of the grid; raises the first problem found.
  QString BuildCreateSql() const;
  // Builds the statement, asks, runs it; false when the user declined.
  bool CreateTable();
  bool Created() const { return FCreated; }

  // "varchar(40)", "int", "decimal(10, 2)", "nvarchar(max)", "double precision".
  static bool IsTypeText(const QString& type);

  QLineEdit* edtTableName = nullptr;
  QTableWidget* grdColumns = nullptr;
  QPushButton* btnAddColumn = nullptr;
  QPushButton* btnDeleteColumn = nullptr;
  QPushButton* btnCreate = nullptr;

  enum TColumn { colName = 0, colType, colNullable, colPrimaryKey, colDefault, colCount };

 private:
  void BuildLayout(bool editable);
  void AddColumnRow(const QString& name, const QString& type, bool nullable, bool key,
                    const QString& defaultValue);
  bool Checked(int row, int column) const;
  QString Text(int row, int column) const;

  TDBObjectFactory& FFactory;
  QString FSchema;
  bool FCreated = false;
};
