/*
 * Binds loopback TCP sockets through one routine; the busy test and the free-port search reuse it,
 * probing a port by binding it and closing the socket at once.
 */
#include "db/ssh/loopback_port_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

int BindLoopbackSocket(int port, int socketFlags) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | socketFlags, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool IsLoopbackPortBusy(int port) {
  // An out-of-range port counts as busy, so the search skips it.
  if (port <= 0 || port > 65535) return true;
  const int fd = BindLoopbackSocket(port);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

// For example, first=3307 and maxTries=10 try ports 3307 through 3316 in order.
std::optional<int> FindFreeLoopbackPort(int first, int maxTries) {
  for (int i = 0; i < maxTries; ++i)
    if (!IsLoopbackPortBusy(first + i)) return first + i;
  return std::nullopt;
}
