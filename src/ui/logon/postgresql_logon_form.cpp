/*
 * Adds libpq's SSL mode to the shared server logon for PostgreSQL, with port 5432 and database
 * postgres as defaults. The list is an empty entry for libpq's default followed by six mode names,
 * and the chosen text is stored as FSSLMode. The drop-down database list is read through the
 * postgres database that ListingDatabase names.
 */
#include "ui/logon/postgresql_logon_form.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/exception.h"
#include "db/postgresql_db_logon_option.h"

namespace {

TPostgreSQLDBLogonOption& PostgresOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TPostgreSQLDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TPostgreSQLDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TPostgreSQLLogonForm::TPostgreSQLLogonForm(QWidget* parent)
    : TServerLogonForm(QStringLiteral("Postgres"), 5432, QStringLiteral("postgres"), parent) {
  setObjectName(QStringLiteral("PostgresLogonForm"));
  cbbSSLMode = new QComboBox(GeneralPage());
  cbbSSLMode->setObjectName(QStringLiteral("cbbSSLMode"));
  cbbSSLMode->setEditable(false);
  cbbSSLMode->addItems({QString(), QStringLiteral("disable"), QStringLiteral("allow"),
                        QStringLiteral("prefer"), QStringLiteral("require"),
                        QStringLiteral("verify-ca"), QStringLiteral("verify-full")});
  cbbSSLMode->setToolTip(QStringLiteral("Empty: the client library's default (prefer)"));
  GeneralForm()->addRow(QStringLiteral("SSL &Mode"), cbbSSLMode);
  resize(460, sizeHint().height());
}

QString TPostgreSQLLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/postgres_logon.html");
}

TServerLogonForm::TServerFields TPostgreSQLLogonForm::ServerFields(TDBLogonOption& base) {
  TPostgreSQLDBLogonOption& option = PostgresOption(base);
  return {&option.FServer, &option.FPort, &option.FUsername, &option.FDatabase};
}

void TPostgreSQLLogonForm::OptionToForm(TDBLogonOption& base) {
  TServerLogonForm::OptionToForm(base);
  // Trimmed and lower-cased before the lookup, so "Require " selects "require" at index 4; a mode
  // not in the list is appended and selected rather than lost.
  const QString mode = PostgresOption(base).FSSLMode.trimmed().toLower();
  int index = cbbSSLMode->findText(mode);
  if (index < 0) {
    cbbSSLMode->addItem(mode);  // a mode of a newer client library, kept as it is
    index = cbbSSLMode->count() - 1;
  }
  cbbSSLMode->setCurrentIndex(index);
}

void TPostgreSQLLogonForm::FormToOption(TDBLogonOption& base) {
  TServerLogonForm::FormToOption(base);
  // The empty entry saves an empty mode, leaving the choice to libpq.
  PostgresOption(base).FSSLMode = cbbSSLMode->currentText();
}
