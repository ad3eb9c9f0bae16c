/*
 * Builds the frame every database logon dialog shares: a kind chooser, a tab widget whose General
 * page each kind fills, a status label, and Help, Connect and Cancel buttons. It also runs the
 * common connect sequence. A process-wide kind list (TLogonKinds) feeds the chooser; picking
 * another kind stores it as a request and rejects the dialog, and the caller reads it back with
 * TakeRequestedKind. SetDBLogonOption has to come before SetConnection, because SetConnection runs
 * the kind's InitForm, which reads the option; SetFormUseMode binds Connect and Help. ConnectNow
 * calls the hooks CheckInput, BeforeConnect, FormToOption and DoConnect in that order.
 */
#include "ui/logon/db_logon_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_global_store.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/ssh/ssh_connection.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "ui/main/user_dialogs.h"
#include "ui/periphery/program_info.h"

namespace {

// A function-local static, so the list exists on first use and all dialogs share it; the order of
// first Add calls is the order of the chooser's entries.
QList<QPair<QString, QString>>& Kinds() {
  static QList<QPair<QString, QString>> kinds;
  return kinds;
}

// Holds the kind a dialog closed for, until TakeRequestedKind empties it.
QString& Requested() {
  static QString kind;
  return kind;
}

// Status colours: green after a successful connect, red after a failure.
const QColor kGreen(0, 128, 0);
const QColor kRed(200, 0, 0);

}  // namespace

// A kind already listed keeps its place and only takes the new title, so Add("MsSql", ...) twice
// leaves one entry; this match is case-sensitive, unlike TitleOf.
void TLogonKinds::Add(const QString& kind, const QString& title) {
  for (auto& entry : Kinds())
    if (entry.first == kind) {
      entry.second = title;
      return;
    }
  Kinds().append({kind, title});
}

const QList<QPair<QString, QString>>& TLogonKinds::All() {
  return Kinds();
}

// The match ignores case, so TitleOf("mssql") finds the entry added as "MsSql"; a kind not listed
// comes back unchanged as its own title.
QString TLogonKinds::TitleOf(const QString& kind) {
  for (const auto& entry : Kinds())
    if (entry.first.compare(kind, Qt::CaseInsensitive) == 0) return entry.second;
  return kind;
}

void TLogonKinds::Request(const QString& kind) {
  Requested() = kind;
}

QString TLogonKinds::TakeRequestedKind() {
  QString kind;
  // The swap moves the stored kind out and leaves an empty string behind, so a second call returns
  // empty.
  std::swap(kind, Requested());
  return kind;
}

// The General page gets no layout here; each kind's constructor lays out cbbRecentDatabases and
// its own fields on it.
TDBLogonForm::TDBLogonForm(const QString& kind, QWidget* parent) : QDialog(parent), FKind(kind) {
  auto* kindRow = new QHBoxLayout;
  auto* kindLabel = new QLabel(QStringLiteral("Database &Kind"), this);
  cbbDBKind = new QComboBox(this);
  cbbDBKind->setObjectName(QStringLiteral("cbbDBKind"));
  for (const auto& entry : TLogonKinds::All()) cbbDBKind->addItem(entry.second, entry.first);
  // findData gives -1 for a kind not registered, which leaves the chooser with no selection.
  cbbDBKind->setCurrentIndex(cbbDBKind->findData(kind));
  kindLabel->setBuddy(cbbDBKind);
  kindRow->addWidget(kindLabel);
  kindRow->addWidget(cbbDBKind, 1);
  // activated fires only on a user's choice, not on the setCurrentIndex above, so building the
  // dialog never switches kinds.
  connect(cbbDBKind, &QComboBox::activated, this, [this](int index) { KindChosen(index); });

  pgcLogon = new QTabWidget(this);
  pgcLogon->setObjectName(QStringLiteral("pgcLogon"));
  FGeneralPage = new QWidget(pgcLogon);
  cbbRecentDatabases = new QComboBox(FGeneralPage);
  cbbRecentDatabases->setObjectName(QStringLiteral("cbbRecentDatabases"));
  FGeneralPage->setObjectName(QStringLiteral("tsGeneral"));
  pgcLogon->addTab(FGeneralPage, QStringLiteral("&General"));

  lblConnect = new QLabel(QStringLiteral("Not Connected"), this);
  lblConnect->setObjectName(QStringLiteral("lblConnect"));
  btnHelp = new QPushButton(QStringLiteral("&Help"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setAutoDefault(false);
  btnConnect = new QPushButton(QStringLiteral("&Connect"), this);
  btnConnect->setObjectName(QStringLiteral("btnConnect"));
  // Connect is the default button, so Enter connects; Help and Cancel never become default when
  // focused.
  btnConnect->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  // Only Cancel is bound here; Connect and Help are bound in SetFormUseMode.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(btnHelp);
  buttonRow->addStretch(1);
  buttonRow->addWidget(btnConnect);
  buttonRow->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(kindRow);
  layout->addWidget(pgcLogon, 1);
  layout->addWidget(lblConnect);
  layout->addLayout(buttonRow);
}

void TDBLogonForm::KindChosen(int index) {
  const QString kind = cbbDBKind->itemData(index).toString();
  // Choosing the kind already shown, or an entry without data, does nothing.
  if (kind.isEmpty() || kind == FKind) return;
  TLogonKinds::Request(kind);
  // The dialog ends as rejected, like Cancel; the caller tells the two apart by a non-empty
  // TakeRequestedKind.
  reject();
}

template <class T>
T* TDBLogonForm::FindControl(const QString& name) const {
  // Searches all descendants by objectName, so a control the kind renamed or left out makes this
  // throw.
  T* control = findChild<T*>(name);
  if (!control)
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    objectName() + QStringLiteral("'"));
  return control;
}

void TDBLogonForm::SetConnection(TDBConnection* connection) {
  FConnection = connection;
  // InitForm runs on every call; with no option set yet, the recent list stays empty.
  InitForm();
}

void TDBLogonForm::SetSSHConnection(TSSHConnection* tunnel) {
  FSSHConnection = tunnel;
  if (FSSHConnection)
    FSSHConnection->SetConfirmHostKey(
        [this](const QString& text) { return UiDialogs::ConfirmOkCancel(this, text); });
}

void TDBLogonForm::LoadRecentList() {
  // Drops this form's earlier connections from the combo, so repeated loads don't stack
  // RecentChange handlers; the blocker keeps the clear and the refill silent.
  cbbRecentDatabases->disconnect(this);
  {
    const QSignalBlocker blocker(cbbRecentDatabases);
    cbbRecentDatabases->clear();
    if (FDBLogonOption) cbbRecentDatabases->addItems(FDBLogonOption->GetRecentNames());
  }
  connect(cbbRecentDatabases, &QComboBox::currentIndexChanged, this, [this] { RecentChange(); });
  // With no recent entries, the fields keep their defaults.
  if (cbbRecentDatabases->count() == 0) return;
  // Last-used names are kept per role, so source and destination forms can preselect different
  // entries; an unknown or empty name falls back to the first entry.
  const int last = cbbRecentDatabases->findText(FDBLogonOption->GetLastName(GetRole()));
  // Blocked so this selection doesn't also run RecentChange and load the same entry twice.
  const QSignalBlocker blocker(cbbRecentDatabases);
  cbbRecentDatabases->setCurrentIndex(last >= 0 ? last : 0);
  FDBLogonOption->LoadFromRegistry(cbbRecentDatabases->currentText());
  OptionToForm(*FDBLogonOption);
}

void TDBLogonForm::RecentChange() {
  // Nothing to load without an option, or when the list is empty (index -1).
  if (!FDBLogonOption || cbbRecentDatabases->currentIndex() < 0) return;
  FDBLogonOption->LoadFromRegistry(cbbRecentDatabases->currentText());
  OptionToForm(*FDBLogonOption);
}

void TDBLogonForm::SetDBLogonOption(TDBLogonOption* option) {
  FDBLogonOption = option;
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode) {
  FFormUseMode = mode;
  auto* connectButton = FindControl<QPushButton>(QStringLiteral("btnConnect"));
  auto* helpButton = FindControl<QPushButton>(QStringLiteral("btnHelp"));
  auto* status = FindControl<QLabel>(QStringLiteral("lblConnect"));
  // Looked up only so a form without this combo throws here.
  FindControl<QComboBox>(QStringLiteral("cbbRecentDatabases"));
  // Binding once keeps repeated mode changes from running ConnectClick several times per click.
  if (!FSignalsBound) {
    FSignalsBound = true;
    connect(connectButton, &QPushButton::clicked, this, [this] { ConnectClick(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
  }
  if (mode == fumConfig) connectButton->setMinimumWidth(connectButton->sizeHint().width() + 16);
  if (mode == fumSingleLogon) setWindowTitle(QStringLiteral("Logon - Tarvelo"));
  // When switching, the dialog only collects settings: Connect, Help and the status are hidden,
  // leaving Cancel.
  const bool switching = mode == fumSwitchLogon;
  connectButton->setVisible(!switching);
  helpButton->setVisible(!switching);
  status->setVisible(!switching);
  // The kind can change only in a single logon, and only when a second kind exists.
  cbbDBKind->setEnabled(mode == fumSingleLogon && cbbDBKind->count() > 1);
  SetStatus(mode == fumConfig ? QString() : QStringLiteral("Not Connected."),
            palette().color(QPalette::WindowText));
  connectButton->setText(mode == fumConfig ? QStringLiteral("&Test Connection")
                                           : QStringLiteral("&Connect"));
}

int TDBLogonForm::ShowModal() {
  // Clears a request left by an earlier dialog, so after exec a non-empty request can only come
  // from this one.
  TLogonKinds::TakeRequestedKind();
  return exec();
}

QString TDBLogonForm::GetRole() const {
  TDBObjectFactory* source = TDBGlobalStore::SourceDBObjectFactory;
  TDBObjectFactory* dest = TDBGlobalStore::DestDBObjectFactory;
  // With one factory, or both the same, there is no role, and the last-used name is kept under the
  // empty role.
  if (!source || !dest || source == dest) return QString();
  // Any connection other than the source factory's counts as Dest.
  return FConnection == &source->GetConnection() ? QStringLiteral("Source")
                                                 : QStringLiteral("Dest");
}

void TDBLogonForm::SetStatus(const QString& text, const QColor& color) {
  lblConnect->setText(text);
  // The colour goes into this label's own palette, so only its text changes colour.
  QPalette palette = lblConnect->palette();
  palette.setColor(QPalette::WindowText, color);
  lblConnect->setPalette(palette);
}

void TDBLogonForm::InputError(QWidget* control, const QString& text) {
  UiDialogs::ShowMessage(this, text);
  if (control) control->setFocus();
}

void TDBLogonForm::ConnectClick() {
  ConnectNow();
  // Only a single logon closes on success; fumConfig stays open to show "Successful!". A failed
  // connect throws out of ConnectNow before this test.
  if (FFormUseMode == fumSingleLogon && FConnection && FConnection->IsConnected()) accept();
}

void TDBLogonForm::DoConnect() {
  if (FDBLogonOption->FUseSSH && FSSHConnection) {
    FSSHConnection->SetDestPort(FConnection->GetPort());
    FSSHConnection->Open();
    FConnection->SetServer(QStringLiteral("127.0.0.1"));
    FConnection->SetPort(FSSHConnection->LocalPort());
  }
  FConnection->Connect();
}

void TDBLogonForm::ConnectNow() {
  // Returns quietly until both are set, and when the kind's check fails after showing its own
  // message.
  if (!FConnection || !FDBLogonOption) return;
  if (!CheckInput()) return;
  SetStatus(QStringLiteral("Connecting ..."), palette().color(QPalette::WindowText));
  // Repainted now because the connect blocks the event loop, which would otherwise hide
  // "Connecting ...".
  lblConnect->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    BeforeConnect();
    // The typed values go into the option before they are applied, so the connection and tunnel
    // use what is on screen.
    FormToOption(*FDBLogonOption);
    FDBLogonOption->ApplyToConnections(*FConnection, *FSSHConnection);
    DoConnect();
    if (FConnection->IsConnected()) {
      // The description is the key for the saved entry and the last-used name for this form's
      // role.
      const QString description = FDBLogonOption->GetConnectionDescription(*FConnection);
      FDBLogonOption->SaveToRegistry(description);
      FDBLogonOption->SetLastName(description, GetRole());
      TLog::GetLogger().Debug(FDBLogonOption->GetDebugText());
      SetStatus(
          FFormUseMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected."),
          kGreen);
    }
  } catch (const std::exception& error) {
    // The cursor is restored here because the throw skips the restore below; the error is raised
    // again with the kind's suffix appended.
    QApplication::restoreOverrideCursor();
    SetStatus(QStringLiteral("Cannot Connect."), kRed);
    throw Exception(ExceptionMessage(error) + GetErrorSuffix());
  }
  QApplication::restoreOverrideCursor();
}

void TDBLogonForm::HelpClick() {
  // The topic is the kind's path under the help folder.
  ProgramInfo::OpenHelpTopic(HelpTopic());
}
