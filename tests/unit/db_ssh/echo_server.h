#pragma once
// A plain TCP echo server on 127.0.0.1 in its own process (Debian's python3),
// standing in for the database behind the tunnel: every connection gets back
// what it sends, and is closed after the client's end of file.
#include <QProcess>

namespace sshtest {

class TEchoServer {
 public:
  TEchoServer() = default;
  ~TEchoServer();
  // False when the server does not come up.
  bool Start();
  int Port() const { return FPort; }

 private:
  QProcess FProcess;
  int FPort = 0;
};

}  // namespace sshtest
