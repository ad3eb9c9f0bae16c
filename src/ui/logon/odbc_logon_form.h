#pragma once
// TOdbcLogonForm: the ODBC logon dialog: recent connections, the data source
// (a drop-down of the data sources the driver manager knows from the user's
// and the system's odbc.ini, read when the dialog opens; a name may also be
// typed), or a whole connection string, which is used instead of the data
// source when it is given; user name and password with "Save Password".
#include "ui/logon/db_logon_form.h"

class QCheckBox;
class QLineEdit;

class TOdbcLogonForm : public TDBLogonForm {
  Q_OBJECT
 public:
  explicit TOdbcLogonForm(QWidget* parent = nullptr);

  // Reads the data source names again, keeping the text.
  void FillDataSources();

  QComboBox* cbbDataSource = nullptr;
  QLineEdit* edtConnectString = nullptr;
  QLineEdit* edUsername = nullptr;
  QLineEdit* edPassword = nullptr;
  QCheckBox* chkSavePassword = nullptr;

 protected:
  void InitForm() override;
  // "Please choose Data Source." without a data source and a connection string.
  bool CheckInput() override;
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;
};
