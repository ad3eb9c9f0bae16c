#pragma once
// Finds a free TCP port on the loopback interface for the local end of the SSH
// tunnel. A port is busy when binding 127.0.0.1:port fails, which is the case
// while any socket listens on it (on 127.0.0.1 or on every address); ports that
// only hold connections in TIME_WAIT count as free, as for any listener that
// sets SO_REUSEADDR. No shell command is involved.
#include <optional>

// A TCP socket bound to 127.0.0.1:port with SO_REUSEADDR (the one binding code
// of the probe and of the tunnel's listener, so a port the probe calls free is
// one the listener can take). `socketFlags` are added to the socket type
// (SOCK_NONBLOCK for the listener); the socket is close-on-exec. -1 with errno
// set when the socket cannot be made or bound.
int BindLoopbackSocket(int port, int socketFlags = 0);

bool IsLoopbackPortBusy(int port);

// The first port from `first` upwards that is not busy, trying at most
// `maxTries` ports; nothing when all of them are busy.
std::optional<int> FindFreeLoopbackPort(int first, int maxTries);
