#include "ui/logon/ms_sql_logon_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_object_factory.h"
#include "db/ms_sql_db_logon_option.h"
#include "db/ssh/ssh_connection.h"
#include "db/uni_db_dictionary.h"
#include "ui/main/user_dialogs.h"

namespace {

const QString kWindowsAuthentication = QStringLiteral("Windows Authentication");
const QString kServerAuthentication = QStringLiteral("SQL Server Authentication");

// A combo whose list, about to open, first asks its owner to fill it.
class TDropDownCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override {
    // A failure reaches the application's error handling; the list stays shut.
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
};

TMsSqlDBLogonOption& MsSqlOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TMsSqlDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TMsSqlDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TMsSqlLogonForm::TMsSqlLogonForm(QWidget* parent) : TDBLogonForm(QStringLiteral("MsSql"), parent) {
  setObjectName(QStringLiteral("MsSqlLogonForm"));
  QWidget* page = GeneralPage();
  cbbRecentDatabases = new QComboBox(page);
  cbbRecentDatabases->setObjectName(QStringLiteral("cbbRecentDatabases"));
  edServer = new QLineEdit(QStringLiteral("127.0.0.1"), page);
  edServer->setObjectName(QStringLiteral("edServer"));
  edtPort = new QSpinBox(page);
  edtPort->setObjectName(QStringLiteral("edtPort"));
  edtPort->setRange(0, 65535);
  edtPort->setValue(1433);
  cbbAuthentication = new QComboBox(page);
  cbbAuthentication->setObjectName(QStringLiteral("cbbAuthentication"));
  cbbAuthentication->addItems({kWindowsAuthentication, kServerAuthentication});
  edUsername = new QLineEdit(page);
  edUsername->setObjectName(QStringLiteral("edUsername"));
  edPassword = new QLineEdit(page);
  edPassword->setObjectName(QStringLiteral("edPassword"));
  edPassword->setEchoMode(QLineEdit::Password);
  chkSavePassword = new QCheckBox(QStringLiteral("Save Password"), page);
  chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
  auto* database = new TDropDownCombo(page);
  database->OnDropDown = [this] { cbbDatabaseDropDown(); };
  cbbDatabase = database;
  cbbDatabase->setObjectName(QStringLiteral("cbbDatabase"));
  cbbDatabase->setEditable(true);
  cbbDatabase->addItem(QStringLiteral("master"));
  cbbDatabase->setCurrentText(QStringLiteral("master"));

  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Recent Databases"), cbbRecentDatabases);
  form->addRow(QStringLiteral("Server"), edServer);
  form->addRow(QStringLiteral("Port"), edtPort);
  form->addRow(QStringLiteral("Authentication"), cbbAuthentication);
  form->addRow(QStringLiteral("Username"), edUsername);
  form->addRow(QStringLiteral("Password"), edPassword);
  form->addRow(QString(), chkSavePassword);
  form->addRow(QStringLiteral("Database"), cbbDatabase);

  auto* sshPage = new QWidget(pgcLogon);
  sshPage->setObjectName(QStringLiteral("tsSSH"));
  chkUseSSH = new QCheckBox(QStringLiteral("Connect through an SSH tunnel"), sshPage);
  chkUseSSH->setObjectName(QStringLiteral("chkUseSSH"));
  edtSSHHost = new QLineEdit(sshPage);
  edtSSHHost->setObjectName(QStringLiteral("edtSSHHost"));
  edtSSHPort = new QSpinBox(sshPage);
  edtSSHPort->setObjectName(QStringLiteral("edtSSHPort"));
  edtSSHPort->setRange(1, 65535);
  edtSSHPort->setValue(22);
  edtSSHUserName = new QLineEdit(sshPage);
  edtSSHUserName->setObjectName(QStringLiteral("edtSSHUserName"));
  edtSSHPassword = new QLineEdit(sshPage);
  edtSSHPassword->setObjectName(QStringLiteral("edtSSHPassword"));
  edtSSHPassword->setEchoMode(QLineEdit::Password);
  chkSSHSavePassword = new QCheckBox(QStringLiteral("Save Password"), sshPage);
  chkSSHSavePassword->setObjectName(QStringLiteral("chkSSHSavePassword"));
  auto* sshForm = new QFormLayout(sshPage);
  sshForm->addRow(chkUseSSH);
  sshForm->addRow(QStringLiteral("SSH Host"), edtSSHHost);
  sshForm->addRow(QStringLiteral("SSH Port"), edtSSHPort);
  sshForm->addRow(QStringLiteral("User Name"), edtSSHUserName);
  sshForm->addRow(QStringLiteral("Password"), edtSSHPassword);
  sshForm->addRow(QString(), chkSSHSavePassword);
  pgcLogon->addTab(sshPage, QStringLiteral("SSH"));

  connect(cbbAuthentication, &QComboBox::currentIndexChanged, this,
          [this] { cbbAuthenticationChange(); });
  connect(chkUseSSH, &QCheckBox::toggled, this, [this] { UseSSHChange(); });
  cbbAuthenticationChange();
  UseSSHChange();
  setMinimumWidth(460);
  resize(460, sizeHint().height());
}

QString TMsSqlLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/mssql_logon.html");
}

void TMsSqlLogonForm::InitForm() {
  LoadRecentList();
  if (cbbRecentDatabases->count() == 0) edServer->setText(QStringLiteral("localhost"));
}

void TMsSqlLogonForm::LoadRecentList() {
  cbbRecentDatabases->disconnect(this);
  {
    const QSignalBlocker blocker(cbbRecentDatabases);
    cbbRecentDatabases->clear();
    if (FDBLogonOption) cbbRecentDatabases->addItems(FDBLogonOption->GetRecentNames());
  }
  connect(cbbRecentDatabases, &QComboBox::currentIndexChanged, this, [this] { RecentChange(); });
  if (cbbRecentDatabases->count() == 0) return;
  const int last = cbbRecentDatabases->findText(FDBLogonOption->GetLastName(GetRole()));
  const QSignalBlocker blocker(cbbRecentDatabases);
  cbbRecentDatabases->setCurrentIndex(last >= 0 ? last : 0);
  FDBLogonOption->LoadFromRegistry(cbbRecentDatabases->currentText());
  OptionToForm(*FDBLogonOption);
}

void TMsSqlLogonForm::RecentChange() {
  if (!FDBLogonOption || cbbRecentDatabases->currentIndex() < 0) return;
  FDBLogonOption->LoadFromRegistry(cbbRecentDatabases->currentText());
  OptionToForm(*FDBLogonOption);
}

bool TMsSqlLogonForm::CheckInput() {
  if (edServer->text().trimmed().isEmpty()) {
    InputError(edServer, QStringLiteral("Please input Server."));
    return false;
  }
  return true;
}

void TMsSqlLogonForm::OptionToForm(TDBLogonOption& base) {
  TMsSqlDBLogonOption& option = MsSqlOption(base);
  edUsername->setText(option.FUsername);
  edPassword->setText(option.FPassword);
  chkSavePassword->setChecked(option.FSavePassword);
  edServer->setText(option.FServer);
  bool number = false;
  const int port = option.FPort.trimmed().toInt(&number);
  edtPort->setValue(number ? port : 1433);
  cbbDatabase->setCurrentText(option.FDatabase);
  cbbAuthentication->setCurrentIndex(cbbAuthentication->findText(option.FAuthentication));
  cbbAuthenticationChange();
  chkUseSSH->setChecked(option.FUseSSH);
  edtSSHHost->setText(option.FSSHOption.FSSHHost);
  edtSSHPort->setValue(option.FSSHOption.FSSHPort > 0 ? option.FSSHOption.FSSHPort : 22);
  edtSSHUserName->setText(option.FSSHOption.FSSHUserName);
  edtSSHPassword->setText(option.FSSHOption.FSSHPassword);
  chkSSHSavePassword->setChecked(option.FSSHOption.FSSHSavePassword);
  UseSSHChange();
}

void TMsSqlLogonForm::FormToOption(TDBLogonOption& base) {
  TMsSqlDBLogonOption& option = MsSqlOption(base);
  option.FUsername = edUsername->text().trimmed();
  option.FPassword = edPassword->text().trimmed();
  option.FServer = edServer->text().trimmed();
  option.FDatabase = cbbDatabase->currentText().trimmed();
  option.FSavePassword = chkSavePassword->isChecked();
  option.FPort = QString::number(edtPort->value());
  option.FAuthentication = cbbAuthentication->currentText();
  option.FUseSSH = chkUseSSH->isChecked();
  option.FSSHOption.FSSHHost = edtSSHHost->text().trimmed();
  option.FSSHOption.FSSHPort = edtSSHPort->value();
  option.FSSHOption.FSSHUserName = edtSSHUserName->text().trimmed();
  option.FSSHOption.FSSHPassword = edtSSHPassword->text();
  option.FSSHOption.FSSHSavePassword = chkSSHSavePassword->isChecked();
}

void TMsSqlLogonForm::cbbAuthenticationChange() {
  const bool windows = cbbAuthentication->currentIndex() == 0;
  for (QWidget* control : std::initializer_list<QWidget*>{edUsername, edPassword, chkSavePassword})
    control->setEnabled(!windows);
  const QPalette::ColorRole role = windows ? QPalette::Button : QPalette::Base;
  for (QLineEdit* edit : {edUsername, edPassword}) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(role));
    edit->setPalette(palette);
  }
}

void TMsSqlLogonForm::UseSSHChange() {
  const bool on = chkUseSSH->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{edtSSHHost, edtSSHPort, edtSSHUserName,
                                                          edtSSHPassword, chkSSHSavePassword})
    control->setEnabled(on);
}

void TMsSqlLogonForm::cbbDatabaseDropDown() {
  const QString text = cbbDatabase->currentText();
  if (!FDatabaseListFilled || text != FLastFillDatabase) {
    FillDatabaseList();
    FLastFillDatabase = text;
    FDatabaseListFilled = true;
  }
}

void TMsSqlLogonForm::FillDatabaseList() {
  if (!FConnection || !FDBLogonOption || !CheckInput()) return;
  const QString current = cbbDatabase->currentText();
  FormToOption(*FDBLogonOption);
  FDBLogonOption->ApplyToConnections(*FConnection, *FSSHConnection);
  FConnection->SetDatabase(QString());
  QStringList names;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    DoConnect();
    if (FConnection->IsConnected()) {
      std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::NewDictionary(*FConnection);
      if (auto* uni = dynamic_cast<TUniDBDictionary*>(dictionary.get()))
        names = uni->GetDatabaseNames();
    }
  } catch (const EDBError& error) {
    QApplication::restoreOverrideCursor();
    FConnection->Disconnect();
    UiDialogs::ShowError(this, ExceptionMessage(error));
    return;
  } catch (...) {
    QApplication::restoreOverrideCursor();
    FConnection->Disconnect();
    throw;
  }
  QApplication::restoreOverrideCursor();
  FConnection->Disconnect();
  if (FSSHConnection) FSSHConnection->Close();
  FConnection->SetDatabase(current);
  const QSignalBlocker blocker(cbbDatabase);
  cbbDatabase->clear();
  cbbDatabase->addItems(names);
  const int index = cbbDatabase->findText(current);
  cbbDatabase->setCurrentIndex(index >= 0 ? index : 0);
  if (index < 0 && names.isEmpty()) cbbDatabase->setCurrentText(current);
}
