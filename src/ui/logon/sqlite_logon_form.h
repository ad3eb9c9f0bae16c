#pragma once
// TSQLiteLogonForm: the SQLite logon dialog, in the style of the SQL Server
// one: recent database files and the database file with a browse button. The
// file must exist; SQLite databases are opened, never created, by a logon.
#include "ui/logon/db_logon_form.h"

class QLineEdit;
class QToolButton;

class TSQLiteLogonForm : public TDBLogonForm {
  Q_OBJECT
 public:
  explicit TSQLiteLogonForm(QWidget* parent = nullptr);

  void BrowseClick();

  QLineEdit* edtDatabase = nullptr;
  QToolButton* btnBrowse = nullptr;

  static inline const QString kFilter = QStringLiteral(
      "SQLite Database (*.db *.sqlite *.sqlite3 *.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
      "All Files (*)|*");

 protected:
  void InitForm() override;
  bool CheckInput() override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;
};
