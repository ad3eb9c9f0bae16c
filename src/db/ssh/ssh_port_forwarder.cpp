/*
 * Runs the local end of the tunnel. The constructor opens a nonblocking loopback listener and an
 * eventfd, then starts a thread in Run that repeats Cycle until it is woken or the session drops.
 * Each Cycle polls the wake eventfd, the listener, the SSH socket and every client socket, and
 * lets libssh take in the server's packets. It then pumps each forwarded connection, removes the
 * finished ones and accepts at most one new client. Stop writes to the eventfd and joins the
 * thread, while Run itself drops the connections and closes the listener on its way out. Messages
 * from the thread pass through a list guarded by a mutex.
 */
#include "db/ssh/ssh_port_forwarder.h"

#include <arpa/inet.h>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/exception.h"
#include "db/ssh/loopback_port_probe.h"

namespace {

// Returns a listening nonblocking socket, or -1 with errno from the failed bind or listen. errno
// is saved across close so the caller's strerror reports the listen error rather than close's.
int ListenOnLoopback(int port) {
  const int fd = BindLoopbackSocket(port, SOCK_NONBLOCK);
  if (fd < 0) return -1;
  if (::listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

TSSHPortForwarder::TSSHPortForwarder(ssh_session_struct* session, int localPort, QString destHost,
                                     int destPort)
    : FSession(session), FDestHost(std::move(destHost)), FDestPort(destPort) {
  FListener = ListenOnLoopback(localPort);
  if (FListener < 0)
    throw Exception(QStringLiteral("Can not listen on 127.0.0.1:%1: %2")
                        .arg(localPort)
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
  // The eventfd is nonblocking so Stop's write cannot block, and once a value is pending fds[0]
  // becomes readable and the loop ends.
  FWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FWake < 0) {
    ::close(FListener);
    throw Exception(QStringLiteral("Can not start the SSH tunnel: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  // Set before the thread starts so that IsRunning is already true when the constructor returns.
  FRunning = true;
  FThread = std::thread([this] { Run(); });
}

TSSHPortForwarder::~TSSHPortForwarder() {
  Stop();
}

void TSSHPortForwarder::Stop() {
  // Only a started thread is woken: writing 1 to the eventfd makes the poll in Cycle return with
  // the wake slot set.
  if (FThread.joinable()) {
    const uint64_t one = 1;
    (void)!::write(FWake, &one, sizeof one);
    FThread.join();
  }
  if (FWake >= 0) ::close(FWake);
  FWake = -1;
  FRunning = false;
}

QStringList TSSHPortForwarder::TakeMessages() {
  std::lock_guard<std::mutex> guard(FMessagesLock);
  QStringList taken;
  taken.swap(FMessages);
  return taken;
}

void TSSHPortForwarder::Report(const QString& message) {
  std::lock_guard<std::mutex> guard(FMessagesLock);
  FMessages.append(message);
}

void TSSHPortForwarder::Run() {
  // The event lets libssh read whatever the server sends (window changes,
  // channel data, keep-alive requests) even while no channel is busy.
  ssh_event event = ssh_event_new();
  ssh_event_add_session(event, FSession);
  while (Cycle(event)) {
  }
  DropAll();
  ssh_event_remove_session(event, FSession);
  ssh_event_free(event);
  ::close(FListener);
  FListener = -1;
  FRunning = false;
}

// One round: wait for any socket, let libssh take in the server's packets,
// accept new connections and move data. False when the thread should end.
bool TSSHPortForwarder::Cycle(ssh_event_struct* event) {
  std::vector<pollfd> fds;
  fds.push_back({FWake, POLLIN, 0});
  fds.push_back({FListener, POLLIN, 0});
  fds.push_back({ssh_get_fd(FSession), POLLIN, 0});
  for (const auto& connection : FConnections)
    fds.push_back({connection->ClientSocket(), connection->ClientEvents(), 0});

  // When any connection reports Ready, poll uses a timeout of 0 so that connection is pumped at
  // once; otherwise poll waits with no timeout.
  const bool ready = std::any_of(FConnections.begin(), FConnections.end(),
                                 [](const auto& connection) { return connection->Ready(); });
  // An interrupted poll does not end the thread; the round goes on with whatever revents were set.
  if (::poll(fds.data(), fds.size(), ready ? 0 : -1) < 0 && errno != EINTR) {
    Report(QStringLiteral("SSH tunnel: poll failed: %1").arg(std::strerror(errno)));
    return false;
  }
  // The wake event comes first: once Stop has signalled, no further data is moved.
  if (fds[0].revents) return false;
  if (fds[2].revents) ssh_event_dopoll(event, 0);
  if (!ssh_is_connected(FSession)) {
    Report(QStringLiteral("SSH tunnel: the connection to the SSH server was lost: %1")
               .arg(QString::fromLocal8Bit(ssh_get_error(FSession))));
    return false;
  }
  // fds[3 + i] belongs to FConnections[i] because both were filled in the same order and nothing
  // is added or removed before this loop.
  for (size_t i = 0; i < FConnections.size(); ++i) FConnections[i]->Pump(fds[3 + i].revents);
  std::erase_if(FConnections, [](const auto& connection) { return connection->Finished(); });
  // Accepting last keeps the poll indexes lined up for the pump loop above; the new connection
  // joins the poll set in the next round.
  if (fds[1].revents & POLLIN) Accept();
  return true;
}

void TSSHPortForwarder::Accept() {
  sockaddr_in peer{};
  socklen_t peerLength = sizeof peer;
  const int client = ::accept4(FListener, reinterpret_cast<sockaddr*>(&peer), &peerLength,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
  // A failed accept is ignored and the listener stays in the poll set.
  if (client < 0) return;
  ssh_channel channel = ssh_channel_new(FSession);
  const QByteArray host = FDestHost.toUtf8();
  if (channel == nullptr || ssh_channel_open_forward(channel, host.constData(), FDestPort,
                                                     "127.0.0.1", ntohs(peer.sin_port)) != SSH_OK) {
    Report(QStringLiteral("SSH tunnel: the server refused a channel to %1:%2: %3")
               .arg(FDestHost)
               .arg(FDestPort)
               .arg(QString::fromLocal8Bit(ssh_get_error(FSession))));
    if (channel != nullptr) ssh_channel_free(channel);
    ::close(client);
    return;
  }
  FConnections.push_back(std::make_unique<TForwardedConnection>(client, channel));
}

void TSSHPortForwarder::DropAll() {
  // Runs on the forwarder thread, before Run gives up the session, so every connection is torn
  // down while the thread is still the session's only user.
  FConnections.clear();
}
