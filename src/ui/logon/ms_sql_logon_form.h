#pragma once
// TMsSqlLogonForm: the SQL Server logon dialog. Recent connections, server and
// port, authentication (Windows authentication disables user name, password and
// "Save Password"), the database list filled by connecting without a database,
// and an "SSH" page for the tunnel in front of the server.
#include "ui/logon/db_logon_form.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TMsSqlLogonForm : public TDBLogonForm {
  Q_OBJECT
 public:
  explicit TMsSqlLogonForm(QWidget* parent = nullptr);

  void LoadRecentList();
  void RecentChange();
  void cbbAuthenticationChange();
  void cbbDatabaseDropDown();
  void FillDatabaseList();

  QComboBox* cbbRecentDatabases = nullptr;
  QLineEdit* edServer = nullptr;
  QSpinBox* edtPort = nullptr;
  QComboBox* cbbAuthentication = nullptr;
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
  void InitForm() override;
  bool CheckInput() override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;

 private:
  void UseSSHChange();
  QString FLastFillDatabase;
  bool FDatabaseListFilled = false;
};
