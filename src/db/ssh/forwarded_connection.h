#pragma once
// One accepted local connection of the SSH tunnel and the direct-tcpip channel
// that carries it. Moves bytes both ways without ever blocking on the client:
// the client socket is non-blocking, data for the channel waits until the
// server's window admits it, and the channel is read only when the client has
// taken everything read before (so the server's window is the back-pressure).
// An end of file travels on in each direction; the connection is finished when
// both directions have ended or either side failed. Owns the socket and the
// channel and closes both when destroyed. Used only by the forwarding thread.
#include <libssh/callbacks.h>
#include <poll.h>

#include <string>

class TForwardedConnection {
 public:
  TForwardedConnection(int clientSocket, ssh_channel_struct* channel);
  ~TForwardedConnection();
  TForwardedConnection(const TForwardedConnection&) = delete;
  TForwardedConnection& operator=(const TForwardedConnection&) = delete;

  int ClientSocket() const { return FClient; }
  // The poll events the client socket waits for; 0 when it waits for nothing.
  short ClientEvents() const;
  // Moves what can move now; `clientEvents` are the poll results of the socket.
  void Pump(short clientEvents);
  bool Finished() const;
  // True when the server sent something for this channel (data, a larger
  // window, its end) since the last Pump that the connection can act on now.
  // libssh may take in such packets while another channel is being served, so
  // the socket alone does not show it.
  bool Ready() const;

 private:
  void ReadClient(short clientEvents);
  void WriteChannel();
  void ChannelToClient();

  static int OnData(ssh_session, ssh_channel, void*, uint32_t, int, void* self);
  static void OnEnd(ssh_session, ssh_channel, void* self);
  static int OnWindow(ssh_session, ssh_channel, uint32_t, void* self);

  int FClient;
  ssh_channel_struct* FChannel;
  ssh_channel_callbacks_struct FCallbacks{};
  bool FAttention = false;
  std::string FToChannel;  // read from the client, not yet sent on the channel
  std::string FToClient;   // read from the channel, not yet sent to the client
  bool FClientEof = false;
  bool FChannelEofSent = false;
  bool FChannelEof = false;
  bool FClientShut = false;
  bool FFailed = false;
};
