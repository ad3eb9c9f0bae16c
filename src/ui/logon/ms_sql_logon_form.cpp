/*
 * Adds an authentication choice to the shared server logon for SQL Server, with port 1433 and
 * database master as defaults. The choice is stored as its text in the typed option's
 * FAuthentication, next to the server fields the base form maps. Picking Windows authentication
 * (index 0) disables the user name, password and Save Password.
 */
#include "ui/logon/ms_sql_logon_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "base/exception.h"
#include "db/ms_sql_db_logon_option.h"

namespace {

const QString kWindowsAuthentication = QStringLiteral("Windows Authentication");
const QString kServerAuthentication = QStringLiteral("SQL Server Authentication");

// Throws, naming the real class, when the form is given another kind's option.
TMsSqlDBLogonOption& MsSqlOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TMsSqlDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TMsSqlDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TMsSqlLogonForm::TMsSqlLogonForm(QWidget* parent)
    : TServerLogonForm(QStringLiteral("MsSql"), 1433, QStringLiteral("master"), parent) {
  setObjectName(QStringLiteral("MsSqlLogonForm"));
  cbbAuthentication = new QComboBox(GeneralPage());
  cbbAuthentication->setObjectName(QStringLiteral("cbbAuthentication"));
  cbbAuthentication->addItems({kWindowsAuthentication, kServerAuthentication});
  // After the port, before the user name.
  GeneralForm()->insertRow(3, QStringLiteral("&Authentication"), cbbAuthentication);
  connect(cbbAuthentication, &QComboBox::currentIndexChanged, this,
          [this] { cbbAuthenticationChange(); });
  // Run once so the starting choice, Windows, disables the credential fields before any signal
  // fires.
  cbbAuthenticationChange();
  resize(460, sizeHint().height());
}

QString TMsSqlLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/mssql_logon.html");
}

TServerLogonForm::TServerFields TMsSqlLogonForm::ServerFields(TDBLogonOption& base) {
  TMsSqlDBLogonOption& option = MsSqlOption(base);
  // Pointers into the option, so the base form reads and writes these fields in place.
  return {&option.FServer, &option.FPort, &option.FUsername, &option.FDatabase};
}

void TMsSqlLogonForm::OptionToForm(TDBLogonOption& base) {
  TServerLogonForm::OptionToForm(base);
  cbbAuthentication->setCurrentIndex(
      cbbAuthentication->findText(MsSqlOption(base).FAuthentication));
  // Called directly because selecting the index already shown emits no change signal.
  cbbAuthenticationChange();
}

void TMsSqlLogonForm::FormToOption(TDBLogonOption& base) {
  TServerLogonForm::FormToOption(base);
  MsSqlOption(base).FAuthentication = cbbAuthentication->currentText();
}

void TMsSqlLogonForm::cbbAuthenticationChange() {
  const bool windows = cbbAuthentication->currentIndex() == 0;
  for (QWidget* control : std::initializer_list<QWidget*>{edUsername, edPassword, chkSavePassword})
    control->setEnabled(!windows);
  // Disabled edits take the button colour; enabled ones take the application's normal edit
  // background.
  const QPalette::ColorRole role = windows ? QPalette::Button : QPalette::Base;
  for (QLineEdit* edit : {edUsername, edPassword}) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(role));
    edit->setPalette(palette);
  }
}
