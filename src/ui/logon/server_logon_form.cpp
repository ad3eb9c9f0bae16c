/*
 * Supplies the fields every server kind shares (server, port, credentials, database and an SSH
 * tunnel tab) and maps them to and from the logon option. Each kind's ServerFields returns
 * pointers into its typed option for server, port text, user name and database, so this class
 * writes them without knowing the option's type. Opening the database combo runs the full connect
 * path against ListingDatabase, reads the names from the dictionary, disconnects, and restores the
 * typed database on the connection.
 */
#include "ui/logon/server_logon_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/ssh/ssh_connection.h"
#include "db/uni_db_dictionary.h"
#include "ui/main/user_dialogs.h"

namespace {

// A combo whose list, about to open, first asks its owner to fill it.
class TDropDownCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Runs before the list opens, so the list is filled when it shows.
  std::function<void()> OnDropDown;
  void showPopup() override {
    // A failure reaches the application's error handling; the list stays shut.
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
};

}  // namespace

// The default port is also the fallback when a stored port isn't a number.
TServerLogonForm::TServerLogonForm(const QString& kind, int defaultPort,
                                   const QString& defaultDatabase, QWidget* parent)
    : TDBLogonForm(kind, parent), FDefaultPort(defaultPort) {
  QWidget* page = GeneralPage();
  edServer = new QLineEdit(QStringLiteral("127.0.0.1"), page);
  edServer->setObjectName(QStringLiteral("edServer"));
  edtPort = new QSpinBox(page);
  edtPort->setObjectName(QStringLiteral("edtPort"));
  // Port 0 is accepted here; the SSH port below starts at 1.
  edtPort->setRange(0, 65535);
  edtPort->setValue(defaultPort);
  edUsername = new QLineEdit(page);
  edUsername->setObjectName(QStringLiteral("edUsername"));
  edPassword = new QLineEdit(page);
  edPassword->setObjectName(QStringLiteral("edPassword"));
  edPassword->setEchoMode(QLineEdit::Password);
  chkSavePassword = new QCheckBox(QStringLiteral("Sa&ve Password"), page);
  chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
  auto* database = new TDropDownCombo(page);
  database->OnDropDown = [this] { cbbDatabaseDropDown(); };
  cbbDatabase = database;
  cbbDatabase->setObjectName(QStringLiteral("cbbDatabase"));
  cbbDatabase->setEditable(true);
  // A kind's default database is listed and shown until a recent entry or the drop-down replaces
  // it.
  if (!defaultDatabase.isEmpty()) {
    cbbDatabase->addItem(defaultDatabase);
    cbbDatabase->setCurrentText(defaultDatabase);
  }

  // Row order matters: the SQL Server form inserts its authentication row by index.
  FGeneralForm = new QFormLayout(page);
  FGeneralForm->addRow(QStringLiteral("&Recent Databases"), cbbRecentDatabases);
  FGeneralForm->addRow(QStringLiteral("S&erver"), edServer);
  FGeneralForm->addRow(QStringLiteral("&Port"), edtPort);
  FGeneralForm->addRow(QStringLiteral("&Username"), edUsername);
  FGeneralForm->addRow(QStringLiteral("Pass&word"), edPassword);
  FGeneralForm->addRow(QString(), chkSavePassword);
  FGeneralForm->addRow(QStringLiteral("&Database"), cbbDatabase);

  auto* sshPage = new QWidget(pgcLogon);
  sshPage->setObjectName(QStringLiteral("tsSSH"));
  chkUseSSH = new QCheckBox(QStringLiteral("Connect through an SSH tunne&l"), sshPage);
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
  chkSSHSavePassword = new QCheckBox(QStringLiteral("Sav&e Password"), sshPage);
  chkSSHSavePassword->setObjectName(QStringLiteral("chkSSHSavePassword"));
  auto* sshForm = new QFormLayout(sshPage);
  sshForm->addRow(chkUseSSH);
  sshForm->addRow(QStringLiteral("SSH H&ost"), edtSSHHost);
  sshForm->addRow(QStringLiteral("SSH Po&rt"), edtSSHPort);
  sshForm->addRow(QStringLiteral("User &Name"), edtSSHUserName);
  sshForm->addRow(QStringLiteral("P&assword"), edtSSHPassword);
  sshForm->addRow(QString(), chkSSHSavePassword);
  pgcLogon->addTab(sshPage, QStringLiteral("&SSH"));

  connect(chkUseSSH, &QCheckBox::toggled, this, [this] { UseSSHChange(); });
  // Run once so the unchecked box starts with the SSH fields disabled.
  UseSSHChange();
  setMinimumWidth(460);
  resize(460, sizeHint().height());
}

void TServerLogonForm::InitForm() {
  LoadRecentList();
  // Only without recent entries; a loaded entry has already set the server.
  if (cbbRecentDatabases->count() == 0) edServer->setText(QStringLiteral("localhost"));
}

bool TServerLogonForm::CheckInput() {
  if (edServer->text().trimmed().isEmpty()) {
    InputError(edServer, QStringLiteral("Please input Server."));
    return false;
  }
  return true;
}

void TServerLogonForm::OptionToForm(TDBLogonOption& option) {
  const TServerFields fields = ServerFields(option);
  edUsername->setText(*fields.Username);
  edPassword->setText(option.FPassword);
  chkSavePassword->setChecked(option.FSavePassword);
  edServer->setText(*fields.Server);
  bool number = false;
  // The port text is trimmed and parsed: "5433" gives 5433, while "" or "abc" gives the kind's
  // default, e.g. 1433 for SQL Server.
  const int port = fields.Port->trimmed().toInt(&number);
  edtPort->setValue(number ? port : FDefaultPort);
  cbbDatabase->setCurrentText(*fields.Database);
  chkUseSSH->setChecked(option.FUseSSH);
  edtSSHHost->setText(option.FSSHOption.FSSHHost);
  // A stored SSH port of 0 or below shows as 22.
  edtSSHPort->setValue(option.FSSHOption.FSSHPort > 0 ? option.FSSHOption.FSSHPort : 22);
  edtSSHUserName->setText(option.FSSHOption.FSSHUserName);
  edtSSHPassword->setText(option.FSSHOption.FSSHPassword);
  chkSSHSavePassword->setChecked(option.FSSHOption.FSSHSavePassword);
  // Called directly because setChecked to the state already shown emits no toggled signal.
  UseSSHChange();
}

void TServerLogonForm::FormToOption(TDBLogonOption& option) {
  const TServerFields fields = ServerFields(option);
  *fields.Username = edUsername->text().trimmed();
  // Trimmed here, while the SSH password below is kept as typed.
  option.FPassword = edPassword->text().trimmed();
  *fields.Server = edServer->text().trimmed();
  *fields.Database = cbbDatabase->currentText().trimmed();
  option.FSavePassword = chkSavePassword->isChecked();
  *fields.Port = QString::number(edtPort->value());
  option.FUseSSH = chkUseSSH->isChecked();
  option.FSSHOption.FSSHHost = edtSSHHost->text().trimmed();
  option.FSSHOption.FSSHPort = edtSSHPort->value();
  option.FSSHOption.FSSHUserName = edtSSHUserName->text().trimmed();
  option.FSSHOption.FSSHPassword = edtSSHPassword->text();
  option.FSSHOption.FSSHSavePassword = chkSSHSavePassword->isChecked();
}

void TServerLogonForm::UseSSHChange() {
  const bool on = chkUseSSH->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{edtSSHHost, edtSSHPort, edtSSHUserName,
                                                          edtSSHPassword, chkSSHSavePassword})
    control->setEnabled(on);
}

void TServerLogonForm::cbbDatabaseDropDown() {
  const QString text = cbbDatabase->currentText();
  // A new fill runs only the first time, or when the typed database changed since the last fill,
  // so opening twice without editing connects once.
  if (!FDatabaseListFilled || text != FLastFillDatabase) {
    FillDatabaseList();
    FLastFillDatabase = text;
    FDatabaseListFilled = true;
  }
}

void TServerLogonForm::FillDatabaseList() {
  // The same preconditions as a connect; without them the list is left as it is.
  if (!FConnection || !FDBLogonOption || !CheckInput()) return;
  const QString current = cbbDatabase->currentText();
  // The listing uses the settings on screen, tunnel included.
  FormToOption(*FDBLogonOption);
  FDBLogonOption->ApplyToConnections(*FConnection, *FSSHConnection);
  // Connects to the listing database, not the typed one, which may not exist yet.
  FConnection->SetDatabase(ListingDatabase());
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
  // Restores the typed database on the connection after listing through another one.
  FConnection->SetDatabase(current);
  const QSignalBlocker blocker(cbbDatabase);
  cbbDatabase->clear();
  cbbDatabase->addItems(names);
  const int index = cbbDatabase->findText(current);
  // The typed name is selected if listed, otherwise the first name; when no names came back, the
  // typed text is put back.
  cbbDatabase->setCurrentIndex(index >= 0 ? index : 0);
  if (index < 0 && names.isEmpty()) cbbDatabase->setCurrentText(current);
}
