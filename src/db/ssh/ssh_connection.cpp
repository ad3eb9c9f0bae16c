/*
 * Opens an SSH session and a local port forward in a fixed order: connect, check the server's host
 * key, authenticate by password, pick a free loopback port, then start TSSHPortForwarder on the
 * session. Any throw during these steps runs Close, so a failed Open keeps no session or
 * forwarder. Close stops and drops the forwarder before disconnecting and freeing the session it
 * runs on. Messages the forwarder collects are logged as errors on Close and on each IsActive
 * check.
 */
#include "db/ssh/ssh_connection.h"

#include <libssh/libssh.h>

#include "base/exception.h"
#include "db/ssh/loopback_port_probe.h"
#include "db/ssh/ssh_port_forwarder.h"
#include "db/ssh/ssh_server_key.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

QString ConfirmationText(const TSSHServerKey& key) {
  return QStringLiteral("The authenticity of server can not be verified.\r\n") +
         QStringLiteral("Fingerprint for the key received from server: ") + key.Fingerprint +
         QStringLiteral(".\r\n") + QStringLiteral("Key length: ") + QString::number(key.Bits) +
         QStringLiteral(" bits.\r\n") +
         QStringLiteral("Are you sure you want to continue connecting?");
}

}  // namespace

TSSHConnection::TSSHConnection(TSSHHostKeyStore hostKeys) : FHostKeys(std::move(hostKeys)) {}

TSSHConnection::~TSSHConnection() {
  Close();
}

void TSSHConnection::Open() {
  // An earlier tunnel is torn down first, so a second Open replaces it.
  Close();
  TLog::GetLogger().Debug(QStringLiteral("SSH connect: %1@%2").arg(FUserName, ServerName()));
  try {
    ConnectSession();
    VerifyHostKey();
    Authenticate();
    FindFreeLocalPort();
    FForwarder = std::make_unique<TSSHPortForwarder>(FSession, FLocalPort, FHost, FDestPort);
  } catch (...) {
    // Close tests FForwarder and FSession for null, so it undoes whichever steps finished before
    // the throw.
    Close();
    throw;
  }
  TLog::GetLogger().Debug(QStringLiteral("SSH tunnel open: 127.0.0.1:%1 -> %2:%3 through %4")
                              .arg(FLocalPort)
                              .arg(FHost)
                              .arg(FDestPort)
                              .arg(ServerName()));
}

void TSSHConnection::Close() {
  if (FForwarder) {
    FForwarder->Stop();
    // Messages are taken after Stop, so those recorded up to the stop are logged too.
    LogTunnelMessages();
    FForwarder.reset();
    TLog::GetLogger().Debug(QStringLiteral("SSH tunnel closed: 127.0.0.1:%1").arg(FLocalPort));
  }
  // The session is freed only after the forwarder that was built on it is gone.
  if (FSession != nullptr) {
    if (ssh_is_connected(FSession)) ssh_disconnect(FSession);
    ssh_free(FSession);
    FSession = nullptr;
  }
}

bool TSSHConnection::IsActive() const {
  if (!FForwarder) return false;
  LogTunnelMessages();
  return FForwarder->IsRunning();
}

void TSSHConnection::FindFreeLocalPort() {
  // Searches upward from FLocalPort; the port found replaces FLocalPort, so a later Open starts
  // its search from it.
  const std::optional<int> port = FindFreeLoopbackPort(FLocalPort, kLocalPortTries);
  if (!port) throw Exception(QStringLiteral("Can not use SSH tunneling: bing listen port error."));
  FLocalPort = *port;
}

void TSSHConnection::ConnectSession() {
  FSession = ssh_new();
  if (FSession == nullptr) throw Exception(QStringLiteral("Can not create an SSH session."));
  const QByteArray host = FHost.toUtf8();
  const QByteArray user = FUserName.toUtf8();
  // ssh_options_set reads the port as unsigned int and the timeout as long, hence these typed
  // copies.
  const unsigned int port = static_cast<unsigned int>(FPort);
  const long timeout = kTimeoutSeconds;
  const bool processConfig = false;
  // The tunnel uses only the settings it was given: no ~/.ssh/config.
  ssh_options_set(FSession, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
  ssh_options_set(FSession, SSH_OPTIONS_HOST, host.constData());
  ssh_options_set(FSession, SSH_OPTIONS_PORT, &port);
  ssh_options_set(FSession, SSH_OPTIONS_USER, user.constData());
  ssh_options_set(FSession, SSH_OPTIONS_TIMEOUT, &timeout);
  // Set before ssh_connect, so the connection and the later Check use this store.
  FHostKeys.AttachTo(FSession);
  if (ssh_connect(FSession) != SSH_OK)
    throw Exception(
        QStringLiteral("Can not connect to SSH server %1: %2").arg(ServerName(), SessionError()));
}

void TSSHConnection::VerifyHostKey() {
  const TSSHServerKey key = DescribeServerKey(FSession);
  // A changed key is refused outright, with no prompt and whether or not a confirmation callback
  // exists; only an unknown key goes on.
  switch (FHostKeys.Check(FSession)) {
    case THostKeyState::Known:
      return;
    case THostKeyState::Changed:
      throw Exception(
          QStringLiteral("The key of SSH server %1 has changed. Fingerprint for the key "
                         "received from server: %2. The connection is refused; if the "
                         "server's key was replaced on purpose, remove its old entry "
                         "from \"%3\".")
              .arg(ServerName(), key.Fingerprint, FHostKeys.FileName()));
    case THostKeyState::Unknown:
      break;
  }
  // With no confirmation callback, an unknown key is logged with a hint and refused.
  if (!FConfirmHostKey) {
    TLog::GetLogger(QStringLiteral("cmdline"))
        .Log(TLogLevel::Warn,
             QStringLiteral("To trust SSH server %1 (key %2), connect to it once from the logon "
                            "dialog and accept its key; it is then kept in \"%3\".")
                 .arg(ServerName(), key.Fingerprint, FHostKeys.FileName()));
    throw Exception(QStringLiteral("The authenticity of SSH server %1 can not be verified. "
                                   "Fingerprint for the key received from server: %2. A "
                                   "command-line run does not accept unknown server keys.")
                        .arg(ServerName(), key.Fingerprint));
  }
  if (!FConfirmHostKey(ConfirmationText(key)))
    throw Exception(QStringLiteral("The key of SSH server %1 was not accepted (fingerprint %2).")
                        .arg(ServerName(), key.Fingerprint));
  // The key is stored only after the user accepts it, so the next Open finds it Known.
  FHostKeys.Remember(FSession);
  TLog::GetLogger().Info(
      QStringLiteral("SSH server key accepted for %1: %2").arg(ServerName(), key.Fingerprint));
}

void TSSHConnection::Authenticate() {
  const QByteArray password = FPassword.toUtf8();
  // A null user name makes libssh use the user set in the session options.
  const int result = ssh_userauth_password(FSession, nullptr, password.constData());
  if (result != SSH_AUTH_SUCCESS)
    throw Exception(QStringLiteral("SSH authentication failed for user %1 at %2: %3")
                        .arg(FUserName, ServerName(), SessionError()));
}

void TSSHConnection::LogTunnelMessages() const {
  for (const QString& message : FForwarder->TakeMessages()) TLog::GetLogger().Error(message);
}

QString TSSHConnection::ServerName() const {
  return FHost + QLatin1Char(':') + QString::number(FPort);
}

QString TSSHConnection::SessionError() const {
  return QString::fromLocal8Bit(ssh_get_error(FSession));
}
