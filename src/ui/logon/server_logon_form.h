#pragma once
// TServerLogonForm: the logon dialog of a database server reached over the
// network (SQL Server, PostgreSQL). Recent connections, server and port, user
// name and password with "Save Password", the database list filled by
// connecting without a database when the list first opens (or when the text
// changed since), and an "SSH" page for the tunnel in front of the server.
// A kind adds its own rows to the "General" page (GeneralForm) and says where
// its settings keep server, port, user name, password and database
// (ServerFields).
#include "ui/logon/db_logon_form.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

class TServerLogonForm : public TDBLogonForm {
  Q_OBJECT
 public:
  TServerLogonForm(const QString& kind, int defaultPort, const QString& defaultDatabase,
                   QWidget* parent = nullptr);

  void cbbDatabaseDropDown();
  void FillDatabaseList();

  QLineEdit* edServer = nullptr;
  QSpinBox* edtPort = nullptr;
  QLineEdit* edUsername = nullptr;
  QLineEdit* edPassword = nullptr;
  QCheckBox* chkSavePassword = nullptr;
  QComboBox* cbbDatabase = nullptr;
  QCheckBox* chkUseSSH = nullptr;
  QLineEdit* edtSSHHost = nullptr;
  QSpinBox* edtSSHPort = nullptr;
  QLineEdit* edtSSHUserName = nullptr;
  QLineEdit* edtSSHPassword = nullptr;
  QCheckBox* chkSSHSavePassword = nullptr;

 protected:
  // Where the kind's settings keep the fields of this form.
  struct TServerFields {
    QString* Server;
    QString* Port;
    QString* Username;
    QString* Database;
  };
  virtual TServerFields ServerFields(TDBLogonOption& option) = 0;
  // The database the list of databases is read from; empty: none (the
  // server's default for the user).
  virtual QString ListingDatabase() const { return QString(); }

  void InitForm() override;
  bool CheckInput() override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  // The rows of the "General" page: recent databases, server, port, user name,
  // password, "Save Password", database; a kind inserts or adds its own.
  QFormLayout* GeneralForm() const { return FGeneralForm; }

 private:
  void UseSSHChange();
  int FDefaultPort;
  QFormLayout* FGeneralForm = nullptr;
  QString FLastFillDatabase;
  bool FDatabaseListFilled = false;
};
