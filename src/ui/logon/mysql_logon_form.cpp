#include "ui/logon/mysql_logon_form.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/exception.h"
#include "db/mysql_db_logon_option.h"
#include "db/mysql_uni_provider.h"

namespace {

TMySqlDBLogonOption& MySqlOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TMySqlDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TMySqlDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TMySqlLogonForm::TMySqlLogonForm(QWidget* parent)
    : TServerLogonForm(QStringLiteral("Mysql"), 3306, QString(), parent) {
  setObjectName(QStringLiteral("MySqlLogonForm"));
  cbbSSLMode = new QComboBox(GeneralPage());
  cbbSSLMode->setObjectName(QStringLiteral("cbbSSLMode"));
  cbbSSLMode->setEditable(false);
  cbbSSLMode->addItem(QString());
  cbbSSLMode->addItems(MySqlSSLModes());
  cbbSSLMode->setToolTip(
      QStringLiteral("Empty or preferred: encrypted when the server offers it; required: "
                     "refuse a connection that is not encrypted; disabled: never encrypted"));
  GeneralForm()->addRow(QStringLiteral("SSL Mode"), cbbSSLMode);
  resize(460, sizeHint().height());
}

QString TMySqlLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/mysql_logon.html");
}

TServerLogonForm::TServerFields TMySqlLogonForm::ServerFields(TDBLogonOption& base) {
  TMySqlDBLogonOption& option = MySqlOption(base);
  return {&option.FServer, &option.FPort, &option.FUsername, &option.FDatabase};
}

void TMySqlLogonForm::OptionToForm(TDBLogonOption& base) {
  TServerLogonForm::OptionToForm(base);
  const QString mode = MySqlOption(base).FSSLMode.trimmed().toLower();
  int index = cbbSSLMode->findText(mode);
  if (index < 0) {
    cbbSSLMode->addItem(mode);  // kept as it is; the logon says what is wrong with it
    index = cbbSSLMode->count() - 1;
  }
  cbbSSLMode->setCurrentIndex(index);
}

void TMySqlLogonForm::FormToOption(TDBLogonOption& base) {
  TServerLogonForm::FormToOption(base);
  MySqlOption(base).FSSLMode = cbbSSLMode->currentText();
}
