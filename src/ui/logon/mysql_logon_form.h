#pragma once
// TMySQLLogonForm: the MariaDB/MySQL logon dialog: the fields of a server logon
// (TServerLogonForm; port 3306, the database list from information_schema,
// read without a database) and the SSL mode ("" for the client's default,
// "disabled", "preferred", "required").
#include "ui/logon/server_logon_form.h"

class TMySQLLogonForm : public TServerLogonForm {
  Q_OBJECT
 public:
  explicit TMySQLLogonForm(QWidget* parent = nullptr);

  QComboBox* cbbSSLMode = nullptr;

 protected:
  TServerFields ServerFields(TDBLogonOption& option) override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;
};
