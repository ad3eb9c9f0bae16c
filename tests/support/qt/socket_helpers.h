#pragma once
// Plain-socket helpers for the tunnel tests: free and occupied loopback ports,
// a client that pushes data through a connection while reading the answer,
// and counters of the process's open descriptors and threads.
#include <QByteArray>
#include <vector>

namespace sshtest {

// A loopback port nobody listens on right now.
int FreeLoopbackPort();
// The first of `count` consecutive ports that are all free right now.
int FreeLoopbackPortBlock(int count);
bool CanConnect(int port);

// A listening socket that keeps a port busy until destroyed; `anyAddress`
// listens on 0.0.0.0 instead of 127.0.0.1.
class TPortHolder {
 public:
  TPortHolder(int port, bool anyAddress = false);
  ~TPortHolder();
  TPortHolder(TPortHolder&& other) noexcept : FSocket(other.FSocket) { other.FSocket = -1; }
  TPortHolder(const TPortHolder&) = delete;
  TPortHolder& operator=(const TPortHolder&) = delete;
  bool Holds() const { return FSocket >= 0; }

 private:
  int FSocket;
};

// A connected client socket, closed when destroyed; -1 when the connection
// failed.
class TClient {
 public:
  explicit TClient(int port);
  ~TClient();
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;
  int Socket() const { return FSocket; }
  // Sends everything, then ends the sending side, and returns all that came
  // back until the peer's end of file (reading while sending, so large data
  // cannot deadlock). Gives up after `timeoutMs`.
  QByteArray Exchange(const QByteArray& data, int timeoutMs = 20000);
  // Waits for the peer's end of file or a reset; false on timeout.
  bool WaitForEnd(int timeoutMs = 10000);
  void Close();

 private:
  int FSocket;
};

int OpenDescriptorCount();
int ThreadCount();

}  // namespace sshtest
