/*
 * Builds the ODBC logon directly on the base dialog: a data source, an optional connection string,
 * credentials and Save Password, with no SSH tab. The data source names are read on construction
 * and again in InitForm, just before the recent list loads. When saved, a connection string wins
 * over the data source, which is then stored empty. The password passes through
 * WithoutOdbcPassword together with the string, and whatever it leaves there is saved as the
 * password.
 */
#include "ui/logon/odbc_logon_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/exception.h"
#include "db/odbc_catalog.h"
#include "db/odbc_db_logon_option.h"
#include "db/odbc_uni_provider.h"

namespace {

TOdbcDBLogonOption& OdbcOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TOdbcDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TOdbcDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TOdbcLogonForm::TOdbcLogonForm(QWidget* parent) : TDBLogonForm(QStringLiteral("Odbc"), parent) {
  setObjectName(QStringLiteral("OdbcLogonForm"));
  QWidget* page = GeneralPage();
  // Sized by a minimum of 20 characters, so long recent descriptions don't widen the dialog.
  cbbRecentDatabases->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbbRecentDatabases->setMinimumContentsLength(20);
  cbbDataSource = new QComboBox(page);
  cbbDataSource->setObjectName(QStringLiteral("cbbDataSource"));
  cbbDataSource->setEditable(true);
  edtConnectString = new QLineEdit(page);
  edtConnectString->setObjectName(QStringLiteral("edtConnectString"));
  edtConnectString->setPlaceholderText(QStringLiteral("DRIVER={...};Database=...  (optional)"));
  edUsername = new QLineEdit(page);
  edUsername->setObjectName(QStringLiteral("edUsername"));
  edPassword = new QLineEdit(page);
  edPassword->setObjectName(QStringLiteral("edPassword"));
  edPassword->setEchoMode(QLineEdit::Password);
  chkSavePassword = new QCheckBox(QStringLiteral("Sa&ve Password"), page);
  chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
  auto* note = new QLabel(
      QStringLiteral("Choose a data source of odbc.ini, or give a whole connection string "
                     "(it is used instead of the data source). A password in the string is "
                     "kept as the password."),
      page);
  note->setWordWrap(true);
  note->setObjectName(QStringLiteral("lblNote"));
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("&Recent Databases"), cbbRecentDatabases);
  form->addRow(QStringLiteral("Data &Source"), cbbDataSource);
  form->addRow(QStringLiteral("Connection Str&ing"), edtConnectString);
  form->addRow(QStringLiteral("&Username"), edUsername);
  form->addRow(QStringLiteral("Pass&word"), edPassword);
  form->addRow(QString(), chkSavePassword);
  form->addRow(note);
  // Filled here so the list is there even before a connection is set.
  FillDataSources();
  setMinimumWidth(460);
  resize(480, sizeHint().height());
}

QString TOdbcLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/odbc_logon.html");
}

void TOdbcLogonForm::FillDataSources() {
  // The typed or chosen text is kept across the refresh: selected if still listed, otherwise put
  // back as edit text.
  const QString current = cbbDataSource->currentText();
  // Blocked so clearing and refilling emit no change signals.
  const QSignalBlocker blocker(cbbDataSource);
  cbbDataSource->clear();
  cbbDataSource->addItems(OdbcDataSourceNames());
  const int index = cbbDataSource->findText(current);
  if (index >= 0)
    cbbDataSource->setCurrentIndex(index);
  else
    cbbDataSource->setCurrentText(current);
}

void TOdbcLogonForm::InitForm() {
  // Refreshed before LoadRecentList, so the recent entry's data source is shown against the
  // current list.
  FillDataSources();
  LoadRecentList();
}

bool TOdbcLogonForm::CheckInput() {
  // Either one is enough; only both blank is refused.
  if (cbbDataSource->currentText().trimmed().isEmpty() &&
      edtConnectString->text().trimmed().isEmpty()) {
    InputError(cbbDataSource, QStringLiteral("Please choose Data Source."));
    return false;
  }
  return true;
}

void TOdbcLogonForm::OptionToForm(TDBLogonOption& base) {
  TOdbcDBLogonOption& option = OdbcOption(base);
  // The combo is editable, so a name no longer listed is still shown as text.
  cbbDataSource->setCurrentText(option.FDataSource);
  edtConnectString->setText(option.FConnectString);
  edUsername->setText(option.FUsername);
  edPassword->setText(option.FPassword);
  chkSavePassword->setChecked(option.FSavePassword);
}

void TOdbcLogonForm::FormToOption(TDBLogonOption& base) {
  TOdbcDBLogonOption& option = OdbcOption(base);
  QString password = edPassword->text();
  // The trimmed string and the password field's text go to WithoutOdbcPassword, which may change
  // password before it is saved below.
  option.FConnectString = WithoutOdbcPassword(edtConnectString->text().trimmed(), password);
  // The data source is kept only without a connection string: with both filled, FDataSource is
  // stored empty.
  option.FDataSource =
      option.FConnectString.isEmpty() ? cbbDataSource->currentText().trimmed() : QString();
  option.FUsername = edUsername->text().trimmed();
  // Unlike the user name, the password is not trimmed.
  option.FPassword = password;
  option.FSavePassword = chkSavePassword->isChecked();
  // ODBC never tunnels.
  option.FUseSSH = false;
}
