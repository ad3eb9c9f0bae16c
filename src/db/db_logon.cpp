/*
 * Runs the logon paths over one connection and tunnel owned per kind. The file and command-line
 * paths apply the stored settings to connection and tunnel, then connect; every path ends by
 * letting the settings see the result through AfterLogon. Failures in those two paths are
 * rewrapped with a path-specific prefix, while CheckConnection keeps them from escaping and
 * reports them instead. The logon dialog is made by class name on first use and reused.
 */
#include "db/db_logon.h"

#include <QObject>

#include "base/rtti_util.h"
#include "db/db_connection.h"
#include "db/db_helper.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/db_provider.h"
#include "db/db_provider_factory.h"
#include "db/db_query.h"
#include "db/logon_form.h"
#include "db/ssh/ssh_connection.h"
#include "engine/io/db_kind_names.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Exceptions of the program's own Exception class give their message; any other std::exception
// gives what() read as UTF-8.
QString MessageOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
  return QString::fromUtf8(error.what());
}

}  // namespace

// The connection is handed the provider object this service owns, so the provider has to outlive
// the connection.
TDBLogon::TDBLogon(const QString& kind) : FDBType(kind) {
  FProvider = NewDBProvider(DBKindToProviderName(NormalizeDBKind(kind)));
  FConnection = TDBObjectFactory::NewConnection(kind);
  FConnection->SetProvider(FProvider.get());
  FSSHConnection = std::make_unique<TSSHConnection>();
  FLogonOption = TDBObjectFactory::NewDBLogonOption(kind);
  FLogonOption->InitConnection(*FConnection);
}

// The dialog goes first, since it holds the tunnel and the settings; the connection is freed
// before the provider it points to.
TDBLogon::~TDBLogon() {
  FLogonFormObject.reset();
  FLogonOption.reset();
  FSSHConnection->Close();
  FSSHConnection.reset();
  FConnection.reset();
  FProvider.reset();
}

void TDBLogon::OpenTunnel() {
  FSSHConnection->SetDestPort(FConnection->GetPort());
  FSSHConnection->Open();
  FConnection->SetServer(QStringLiteral("127.0.0.1"));
  FConnection->SetPort(FSSHConnection->LocalPort());
}

bool TDBLogon::LogonFromFile(const QString& fileName, const QString& section) {
  FLogonOption->LoadFromFile(fileName, section);
  FLogonOption->ApplyToConnections(*FConnection, *FSSHConnection);
  // Built after the settings are applied, so the database named is the one from the file.
  const QString prefix = QStringLiteral("Can not via ini login database ") +
                         FConnection->GetDatabase() + QStringLiteral(". ");
  if (FLogonOption->FUseSSH) {
    try {
      OpenTunnel();
    } catch (const std::exception& error) {
      throw Exception(prefix + QStringLiteral("At SSH connect: ") + MessageOf(error));
    }
  }
  try {
    FConnection->Connect();
  } catch (const std::exception& error) {
    throw Exception(prefix + MessageOf(error));
  }
  // The state is taken before AfterLogon, which runs even when Connect returned without
  // connecting.
  const bool connected = FConnection->IsConnected();
  FLogonOption->AfterLogon(*FConnection);
  return connected;
}

// One handler covers loading, applying and connecting; no tunnel is opened here even when the
// settings ask for one.
bool TDBLogon::LogonFromParams(const QStringList& params) {
  try {
    FLogonOption->LoadFromParams(params);
    FLogonOption->ApplyToConnections(*FConnection, *FSSHConnection);
    FConnection->Connect();
  } catch (const std::exception& error) {
    throw Exception(QStringLiteral("Can not via cmd login database ") + FConnection->GetDatabase() +
                    QStringLiteral(". ") + MessageOf(error));
  }
  const bool connected = FConnection->IsConnected();
  FLogonOption->AfterLogon(*FConnection);
  return connected;
}

IDBLogonForm& TDBLogon::LogonForm() {
  // Created once, by the kind + "LogonForm" class name; FLogonFormObject owns it and FLogonForm
  // views the same object through its interface. When the cast fails, the made object is freed as
  // the exception leaves.
  if (!FLogonForm) {
    const QString name = QualifiedClassName(FDBType, QStringLiteral("LogonForm"));
    std::unique_ptr<QObject> made(TRttiUtil::CreateComponentByName(name, nullptr));
    IDBLogonForm* form = qobject_cast<IDBLogonForm*>(made.get());
    if (!form)
      throw Exception(CastErrorText(QStringLiteral("TComponent"), QStringLiteral("TDBLogonForm"),
                                    QString::fromLatin1(made->metaObject()->className())));
    form->SetSSHConnection(FSSHConnection.get());
    form->SetDBLogonOption(FLogonOption.get());
    FLogonFormObject = std::move(made);
    FLogonForm = form;
  }
  return *FLogonForm;
}

bool TDBLogon::LogonWithDialog() {
  IDBLogonForm& form = LogonForm();
  // The connection is set on each call, while tunnel and settings were set when the dialog was
  // made.
  form.SetConnection(FConnection.get());
  form.SetFormUseMode(fumSingleLogon);
  form.ShowModal();
  const bool connected = FConnection->IsConnected();
  FLogonOption->AfterLogon(*FConnection);
  return connected;
}

void TDBLogon::Logoff() {
  FConnection->Disconnect();
  FSSHConnection->Close();
}

bool TDBLogon::IsConnected() const {
  return FConnection->IsConnected();
}

// A helper is made from the provider name on each call. An empty keep-alive text means a connected
// connection counts as alive; otherwise any exception from the statement counts as dead. A failed
// reconnect goes to the message handler or, without one, to the logger, and the result is the
// connection state afterwards.
bool TDBLogon::CheckConnection() {
  const QString keepAlive =
      TDBObjectFactory::NewDBHelper(FConnection->GetProviderName())->GetKeepAliveSql();
  bool alive = false;
  if (keepAlive.isEmpty()) {
    alive = FConnection->IsConnected();
  } else {
    try {
      TDBQuery query(FConnection.get());
      query.SetSql(keepAlive);
      query.Execute();
      alive = true;
    } catch (const std::exception&) {
      alive = false;
    }
  }
  if (alive) return true;
  try {
    FConnection->Connect();
  } catch (const std::exception& error) {
    if (FShowMessage)
      FShowMessage(MessageOf(error));
    else
      TLog::GetLogger().Error(MessageOf(error));
  }
  return FConnection->IsConnected();
}

QString TDBLogon::GetConnectionDescription() const {
  return FLogonOption->GetConnectionDescription(*FConnection);
}
