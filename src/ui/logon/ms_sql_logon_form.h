#pragma once
// TMsSqlLogonForm: the SQL Server logon dialog: the fields of a server logon
// (TServerLogonForm) and the authentication, where Windows authentication
// disables user name, password and "Save Password".
#include "ui/logon/server_logon_form.h"

class TMsSqlLogonForm : public TServerLogonForm {
  Q_OBJECT
 public:
  explicit TMsSqlLogonForm(QWidget* parent = nullptr);

  void cbbAuthenticationChange();

  QComboBox* cbbAuthentication = nullptr;

 protected:
  TServerFields ServerFields(TDBLogonOption& option) override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;
};
