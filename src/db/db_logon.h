#pragma once
// TDBLogon: the logon service of one database kind. Owns the kind's provider
// object, the connection, the SSH tunnel, the connection settings and (once a
// dialog logon was asked for) the logon dialog. Three ways in:
//   LogonFromFile   settings from a session file's section; opens the tunnel
//                   when the settings say so; failures raise
//                   "Can not via ini login database " + database + ". " + message
//                   (". At SSH connect: " + message for the tunnel);
//   LogonFromParams settings from command-line arguments, never a tunnel;
//                   failures raise "Can not via cmd login database ...";
//   LogonWithDialog the kind's logon dialog (see logon_form.h).
// Each returns whether the connection is connected, after AfterLogon.
//
// CheckConnection (before an export from the user interface) runs the
// dialect's keep-alive statement, reconnects when it fails and reports a failed
// reconnect through the message handler (by default an error line on "Global").
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/object.h"

class QObject;
class TDBConnection;
class TDBLogonOption;
class TDBProvider;
class TSSHConnection;
class IDBLogonForm;

class TDBLogon : public TObject {
 public:
  using TShowMessage = std::function<void(const QString& message)>;

  explicit TDBLogon(const QString& kind);
  ~TDBLogon() override;

  bool LogonFromFile(const QString& fileName, const QString& section);
  bool LogonFromParams(const QStringList& params);
  bool LogonWithDialog();
  // Disconnects the connection and closes the tunnel.
  void Logoff();
  bool IsConnected() const;
  bool CheckConnection();
  QString GetConnectionDescription() const;

  const QString& GetDBType() const { return FDBType; }
  TDBLogonOption& GetLogonOption() const { return *FLogonOption; }
  TDBConnection& GetConnection() const { return *FConnection; }
  TSSHConnection& GetSSHConnection() const { return *FSSHConnection; }
  TDBProvider& GetProvider() const { return *FProvider; }
  void SetShowMessage(TShowMessage show) { FShowMessage = std::move(show); }

 private:
  void OpenTunnel();
  IDBLogonForm& LogonForm();

  QString FDBType;
  std::unique_ptr<TDBProvider> FProvider;
  std::unique_ptr<TDBConnection> FConnection;
  std::unique_ptr<TSSHConnection> FSSHConnection;
  std::unique_ptr<TDBLogonOption> FLogonOption;
  std::unique_ptr<QObject> FLogonFormObject;
  IDBLogonForm* FLogonForm = nullptr;
  TShowMessage FShowMessage;
};
