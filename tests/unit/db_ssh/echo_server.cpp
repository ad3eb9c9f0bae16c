/*
 * Runs a Python echo server in a child process and learns its port from the first line the script
 * prints. The script binds port 0 so the system picks a free port, and it echoes each connection
 * on a daemon thread until the client stops sending.
 */
#include "echo_server.h"

namespace sshtest {

namespace {
const char* const kScript = R"(
import socket, threading
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(listener.getsockname()[1], flush=True)
def serve(connection):
    with connection:
        while True:
            data = connection.recv(65536)
            if not data:
                break
            connection.sendall(data)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
)";
}

TEchoServer::~TEchoServer() {
  if (FProcess.state() == QProcess::NotRunning) return;
  FProcess.kill();
  FProcess.waitForFinished(5000);
}

bool TEchoServer::Start() {
  FProcess.start(QStringLiteral("/usr/bin/python3"), {"-c", QString::fromLatin1(kScript)});
  if (!FProcess.waitForStarted(10000)) return false;
  // Waits for a whole line so a partly written port number is never parsed.
  while (!FProcess.canReadLine())
    if (!FProcess.waitForReadyRead(10000)) return false;
  FPort = FProcess.readLine().trimmed().toInt();
  return FPort > 0;
}

}  // namespace sshtest
