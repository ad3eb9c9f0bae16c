/*
 * Plain POSIX socket helpers for tests. Private functions bind or connect IPv4 TCP sockets. The
 * public ones build on them: port probing, a port holder, a client that exchanges data with a
 * peer, and counts of the process's descriptors and threads read from /proc. Holder and client
 * keep their descriptor until destroyed, or in the client's case until Close.
 */
#include "socket_helpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <cerrno>

namespace sshtest {

namespace {

sockaddr_in Address(int port, bool anyAddress = false) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(anyAddress ? INADDR_ANY : INADDR_LOOPBACK);
  return address;
}

int Listen(int port, bool anyAddress) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Address(port, anyAddress);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Address(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int CountEntries(const char* folder) {
  return int(
      QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

}  // namespace

int FreeLoopbackPort() {
  // Port 0 lets the kernel pick a free port, and getsockname reads it back. Closing the socket
  // frees the port again, but nothing reserves it afterwards.
  const int fd = Listen(0, false);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

int FreeLoopbackPortBlock(int count) {
  // High ports below the usual ephemeral range, where other tests and the
  // system rarely are.
  // Each process starts at its own place, so tests run side by side rarely meet.
  const int span = 12000 - count;
  // Example: count 3 in process 12345 starts at 145 × 50 = 7250. The first block tried is
  // 27250–27252, then 27253–27255, wrapping within 20000 + span.
  const int start = int(::getpid() % 200) * 50;
  for (int tried = 0; tried < span; tried += count) {
    const int first = 20000 + (start + tried) % span;
    bool free = true;
    for (int port = first; free && port < first + count; ++port) {
      // Probed on every address, so a free block is free on loopback and on any other interface
      // too.
      const int fd = Listen(port, true);
      free = fd >= 0;
      if (fd >= 0) ::close(fd);
    }
    if (free) return first;
  }
  // -1 when every block in the range was busy.
  return -1;
}

bool CanConnect(int port) {
  const int fd = Connect(port);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TPortHolder::TPortHolder(int port, bool anyAddress) : FSocket(Listen(port, anyAddress)) {}

TPortHolder::~TPortHolder() {
  if (FSocket >= 0) ::close(FSocket);
}

TClient::TClient(int port) : FSocket(Connect(port)) {}

TClient::~TClient() {
  Close();
}

void TClient::Close() {
  if (FSocket >= 0) ::close(FSocket);
  FSocket = -1;
}

QByteArray TClient::Exchange(const QByteArray& data, int timeoutMs) {
  QByteArray received;
  qsizetype sent = 0;
  bool sendingDone = false;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    // Ending the write side once everything is sent gives the peer its end of file. With empty
    // data this happens on the first pass.
    if (!sendingDone && sent == data.size()) {
      ::shutdown(FSocket, SHUT_WR);
      sendingDone = true;
    }
    pollfd fd{FSocket, short(POLLIN | (sendingDone ? 0 : POLLOUT)), 0};
    // Each wait is capped at 200 ms so the timeout is rechecked; the total may overrun timeoutMs
    // by about that much.
    if (::poll(&fd, 1, 200) <= 0) continue;
    if (fd.revents & POLLOUT) {
      const ssize_t n = ::send(FSocket, data.constData() + sent,
                               size_t(std::min<qsizetype>(data.size() - sent, 65536)),
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += n;
    }
    if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      const ssize_t n = ::recv(FSocket, buffer, sizeof buffer, MSG_DONTWAIT);
      // End of file or a real error ends the exchange with what arrived; EAGAIN only means no data
      // yet.
      if (n == 0 || (n < 0 && errno != EAGAIN)) return received;
      if (n > 0) received.append(buffer, n);
    }
  }
  return received + "<timeout>";
}

bool TClient::WaitForEnd(int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    pollfd fd{FSocket, POLLIN, 0};
    if (::poll(&fd, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(FSocket, buffer, sizeof buffer, MSG_DONTWAIT);
    // Data the peer still sends is read and thrown away.
    if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
  }
  return false;
}

int OpenDescriptorCount() {
  return CountEntries("/proc/self/fd");
}

int ThreadCount() {
  return CountEntries("/proc/self/task");
}

}  // namespace sshtest
