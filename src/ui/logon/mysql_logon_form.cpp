/*
 * Adds an SSL mode to the shared server logon for MySQL, with port 3306 and no default database.
 * The list is an empty entry followed by MySqlSSLModes(), and the chosen text is stored as
 * FSSLMode.
 */
#include "ui/logon/mysql_logon_form.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/exception.h"
#include "db/mysql_db_logon_option.h"
#include "db/mysql_uni_provider.h"

namespace {

TMySQLDBLogonOption& MySqlOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TMySQLDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TMySQLDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TMySQLLogonForm::TMySQLLogonForm(QWidget* parent)
    : TServerLogonForm(QStringLiteral("Mysql"), 3306, QString(), parent) {
  setObjectName(QStringLiteral("MySqlLogonForm"));
  cbbSSLMode = new QComboBox(GeneralPage());
  cbbSSLMode->setObjectName(QStringLiteral("cbbSSLMode"));
  cbbSSLMode->setEditable(false);
  // The empty first entry stands for no mode given.
  cbbSSLMode->addItem(QString());
  cbbSSLMode->addItems(MySqlSSLModes());
  cbbSSLMode->setToolTip(
      QStringLiteral("Empty or preferred: encrypted when the server offers it; required: "
                     "refuse a connection that is not encrypted; disabled: never encrypted"));
  GeneralForm()->addRow(QStringLiteral("SSL &Mode"), cbbSSLMode);
  resize(460, sizeHint().height());
}

QString TMySQLLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/mysql_logon.html");
}

TServerLogonForm::TServerFields TMySQLLogonForm::ServerFields(TDBLogonOption& base) {
  TMySQLDBLogonOption& option = MySqlOption(base);
  return {&option.FServer, &option.FPort, &option.FUsername, &option.FDatabase};
}

void TMySQLLogonForm::OptionToForm(TDBLogonOption& base) {
  TServerLogonForm::OptionToForm(base);
  // The stored mode is trimmed and lower-cased before the lookup; a value not in the list is
  // appended and selected, so loading and saving keep it.
  const QString mode = MySqlOption(base).FSSLMode.trimmed().toLower();
  int index = cbbSSLMode->findText(mode);
  if (index < 0) {
    cbbSSLMode->addItem(mode);  // kept as it is; the logon says what is wrong with it
    index = cbbSSLMode->count() - 1;
  }
  cbbSSLMode->setCurrentIndex(index);
}

void TMySQLLogonForm::FormToOption(TDBLogonOption& base) {
  TServerLogonForm::FormToOption(base);
  MySqlOption(base).FSSLMode = cbbSSLMode->currentText();
}
