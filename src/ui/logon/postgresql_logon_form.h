#pragma once
// TPostgreSQLLogonForm: the PostgreSQL logon dialog: the fields of a server logon
// (TServerLogonForm; port 5432, the database list from the server's catalog)
// and the SSL mode, one of libpq's modes ("" for libpq's default).
#include "ui/logon/server_logon_form.h"

class TPostgreSQLLogonForm : public TServerLogonForm {
  Q_OBJECT
 public:
  explicit TPostgreSQLLogonForm(QWidget* parent = nullptr);

  QComboBox* cbbSSLMode = nullptr;

 protected:
  TServerFields ServerFields(TDBLogonOption& option) override;
  // "postgres": a connection needs a database, and that one is on every server.
  QString ListingDatabase() const override { return QStringLiteral("postgres"); }
  void OptionToForm(TDBLogonOption& option) override;
  void FormToOption(TDBLogonOption& option) override;
  QString HelpTopic() const override;
};
