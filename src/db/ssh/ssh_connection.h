#pragma once
// The SSH tunnel in front of a database server. Open connects to Host():Port(),
// checks the server's key, authenticates UserName() with Password() (password
// authentication only), finds a free local port from LocalPort() upwards and
// listens on 127.0.0.1 there; every connection made to that port is carried
// through its own direct-tcpip channel to DestPort() on Host(), that is, to the
// database as the SSH server itself reaches it. The logon code sets DestPort
// before Open and points the database connection at 127.0.0.1:LocalPort() after.
//
// Open first closes whatever was open, and on failure raises Exception and
// leaves everything closed. Close (also run by the destructor) ends the
// forwarding thread and closes every channel, socket and the session.
// LocalPort starts at 4217 and keeps the port last found, so the next Open tries
// it first.
//
// Server keys: a key stored in the known-hosts file is accepted; a changed key
// is always refused; an unknown key is shown to the confirmation callback
// (interactive runs), which decides whether it is stored and accepted. Without a
// callback (command-line runs) an unknown key is refused and the "cmdline" log
// says how to accept it. The password is never logged nor put in a message.
#include <QString>
#include <functional>
#include <memory>

#include "db/ssh/ssh_host_key_store.h"

struct ssh_session_struct;
class TSSHPortForwarder;

class TSSHConnection {
 public:
  // Receives the confirmation text for an unknown server key; true accepts it.
  using TConfirmHostKey = std::function<bool(const QString& text)>;

  static constexpr int kFirstLocalPort = 4217;
  // How many ports FindFreeLocalPort tries before giving up.
  static constexpr int kLocalPortTries = 20;
  // Seconds allowed for connecting and for each request to the server.
  static constexpr long kTimeoutSeconds = 15;

  explicit TSSHConnection(TSSHHostKeyStore hostKeys = TSSHHostKeyStore());
  ~TSSHConnection();
  TSSHConnection(const TSSHConnection&) = delete;
  TSSHConnection& operator=(const TSSHConnection&) = delete;

  void Open();
  void Close();
  // The tunnel listens and its SSH session is alive.
  bool IsActive() const;
  // Moves LocalPort to the first free port from LocalPort upwards; raises
  // "Can not use SSH tunneling: bing listen port error." when the 20 ports tried
  // are all busy, leaving LocalPort as it was.
  void FindFreeLocalPort();

  const QString& Host() const { return FHost; }
  void SetHost(const QString& host) { FHost = host; }
  int Port() const { return FPort; }
  void SetPort(int port) { FPort = port; }
  const QString& UserName() const { return FUserName; }
  void SetUserName(const QString& userName) { FUserName = userName; }
  const QString& Password() const { return FPassword; }
  void SetPassword(const QString& password) { FPassword = password; }
  int LocalPort() const { return FLocalPort; }
  void SetLocalPort(int port) { FLocalPort = port; }
  int DestPort() const { return FDestPort; }
  void SetDestPort(int port) { FDestPort = port; }

  void SetConfirmHostKey(TConfirmHostKey confirm) { FConfirmHostKey = std::move(confirm); }
  const TSSHHostKeyStore& HostKeys() const { return FHostKeys; }

 private:
  void ConnectSession();
  void VerifyHostKey();
  void Authenticate();
  void LogTunnelMessages() const;
  QString ServerName() const;
  QString SessionError() const;

  QString FHost;
  int FPort = 22;
  QString FUserName;
  QString FPassword;
  int FLocalPort = kFirstLocalPort;
  int FDestPort = 0;
  TConfirmHostKey FConfirmHostKey;
  TSSHHostKeyStore FHostKeys;
  ssh_session_struct* FSession = nullptr;
  std::unique_ptr<TSSHPortForwarder> FForwarder;
};
