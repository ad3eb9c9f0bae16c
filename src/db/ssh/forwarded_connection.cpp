#include "db/ssh/forwarded_connection.h"

#include <libssh/libssh.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
constexpr size_t kChunk = 32 * 1024;

bool WouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
}  // namespace

TForwardedConnection::TForwardedConnection(int clientSocket, ssh_channel_struct* channel)
    : FClient(clientSocket), FChannel(channel) {
  FCallbacks.userdata = this;
  FCallbacks.channel_data_function = &OnData;
  FCallbacks.channel_eof_function = &OnEnd;
  FCallbacks.channel_close_function = &OnEnd;
  FCallbacks.channel_write_wontblock_function = &OnWindow;
  ssh_callbacks_init(&FCallbacks);
  ssh_set_channel_callbacks(FChannel, &FCallbacks);
  // A server that speaks first (MariaDB's greeting) may have sent data that
  // libssh took in with the channel's confirmation, before these callbacks
  // were there to note it: the first round looks at the channel anyway.
  FAttention = true;
}

TForwardedConnection::~TForwardedConnection() {
  ssh_remove_channel_callbacks(FChannel, &FCallbacks);
  ssh_channel_close(FChannel);
  ssh_channel_free(FChannel);
  ::close(FClient);
}

short TForwardedConnection::ClientEvents() const {
  short events = 0;
  if (!FClientEof && FToChannel.empty()) events |= POLLIN;
  if (!FToClient.empty()) events |= POLLOUT;
  return events;
}

// The callbacks only take note; the data stays in the channel's buffer until
// ChannelToClient reads it (returning 0 consumes nothing).
int TForwardedConnection::OnData(ssh_session, ssh_channel, void*, uint32_t, int, void* self) {
  static_cast<TForwardedConnection*>(self)->FAttention = true;
  return 0;
}

void TForwardedConnection::OnEnd(ssh_session, ssh_channel, void* self) {
  static_cast<TForwardedConnection*>(self)->FAttention = true;
}

int TForwardedConnection::OnWindow(ssh_session, ssh_channel, uint32_t, void* self) {
  static_cast<TForwardedConnection*>(self)->FAttention = true;
  return 0;
}

bool TForwardedConnection::Ready() const {
  return FAttention && !FFailed && (FToClient.empty() || !FToChannel.empty());
}

void TForwardedConnection::Pump(short clientEvents) {
  FAttention = false;
  if (FFailed) return;
  ReadClient(clientEvents);
  WriteChannel();
  if (!FFailed) ChannelToClient();
}

bool TForwardedConnection::Finished() const {
  if (FFailed) return true;
  const bool toChannelDone = FChannelEofSent || ssh_channel_is_closed(FChannel);
  return FClientShut && toChannelDone;
}

void TForwardedConnection::ReadClient(short clientEvents) {
  if (FClientEof || !FToChannel.empty()) return;
  if (!(clientEvents & (POLLIN | POLLHUP | POLLERR))) return;
  char buffer[kChunk];
  const ssize_t n = ::recv(FClient, buffer, sizeof buffer, 0);
  if (n > 0) {
    FToChannel.assign(buffer, size_t(n));
  } else if (n == 0) {
    FClientEof = true;
  } else if (!WouldBlock(errno)) {
    FFailed = true;
  }
}

void TForwardedConnection::WriteChannel() {
  if (FFailed) return;
  if (!FToChannel.empty() && ssh_channel_is_closed(FChannel)) {
    FToChannel.clear();  // the far end is gone; nobody can take these bytes
    FClientEof = true;
  }
  while (!FToChannel.empty()) {
    // Never more than the window, so the write does not wait for the server.
    const uint32_t window = ssh_channel_window_size(FChannel);
    if (window == 0) return;
    const uint32_t length = uint32_t(std::min<size_t>(FToChannel.size(), window));
    const int written = ssh_channel_write(FChannel, FToChannel.data(), length);
    if (written < 0) {
      FFailed = true;
      return;
    }
    if (written == 0) return;
    FToChannel.erase(0, size_t(written));
  }
  if (FClientEof && !FChannelEofSent && !ssh_channel_is_closed(FChannel)) {
    if (ssh_channel_send_eof(FChannel) == SSH_ERROR) FFailed = true;
    FChannelEofSent = true;
  }
}

void TForwardedConnection::ChannelToClient() {
  char buffer[kChunk];
  for (;;) {
    if (FToClient.empty() && !FChannelEof) {
      // SSH_EOF once the server's end of file is reached and the buffer is empty.
      const int n = ssh_channel_read_nonblocking(FChannel, buffer, sizeof buffer, 0);
      if (n > 0) {
        FToClient.assign(buffer, size_t(n));
      } else if (n == SSH_EOF || ssh_channel_is_eof(FChannel) || ssh_channel_is_closed(FChannel)) {
        FChannelEof = true;
      } else if (n < 0) {
        FFailed = true;
        return;
      }
    }
    if (FToClient.empty()) break;
    const ssize_t sent =
        ::send(FClient, FToClient.data(), FToClient.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (!WouldBlock(errno)) FFailed = true;
      return;
    }
    FToClient.erase(0, size_t(sent));
    if (!FToClient.empty()) return;
  }
  if (FChannelEof && !FClientShut) {
    ::shutdown(FClient, SHUT_WR);
    FClientShut = true;
  }
}
