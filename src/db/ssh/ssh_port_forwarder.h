#pragma once
// The local end of the SSH tunnel: a listener on 127.0.0.1:port and one thread
// that accepts connections and carries each through its own direct-tcpip
// channel to destHost:destPort as seen from the SSH server. While it runs, the
// thread is the only user of the session; Stop (also run by the destructor)
// wakes and joins it, after which every channel and socket is closed and the
// session belongs to the caller again. The listener accepts only loopback
// connections, so the tunnel is not offered to other machines.
// Problems met by the thread (a channel the server refused, a lost session) are
// kept as messages for the owner to log on its own thread.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "db/ssh/forwarded_connection.h"

struct ssh_session_struct;
struct ssh_event_struct;

class TSSHPortForwarder {
 public:
  // Binds and listens at once; raises Exception when the port cannot be bound.
  TSSHPortForwarder(ssh_session_struct* session, int localPort, QString destHost, int destPort);
  ~TSSHPortForwarder();
  TSSHPortForwarder(const TSSHPortForwarder&) = delete;
  TSSHPortForwarder& operator=(const TSSHPortForwarder&) = delete;

  void Stop();
  // False once stopped or when the SSH session was lost.
  bool IsRunning() const { return FRunning.load(); }
  // Messages gathered since the last call.
  QStringList TakeMessages();

 private:
  void Run();
  bool Cycle(ssh_event_struct* event);
  void Accept();
  void DropAll();
  void Report(const QString& message);

  ssh_session_struct* FSession;
  QString FDestHost;
  int FDestPort;
  int FListener = -1;
  int FWake = -1;
  std::vector<std::unique_ptr<TForwardedConnection>> FConnections;
  std::atomic<bool> FRunning{false};
  std::mutex FMessagesLock;
  QStringList FMessages;
  std::thread FThread;
};
