#pragma once
// The SSH server keys the program trusts, kept in an OpenSSH-format known-hosts
// file ("ssh_known_hosts" in the program's data folder by default). Entries are
// looked up under the host name, written "[host]:port" for ports other than 22.
// Only this file is consulted, never the user's or the system's known hosts, so
// what the program trusts is what its own logon accepted.
#include <QString>

struct ssh_session_struct;

enum class THostKeyState { Known, Unknown, Changed };

class TSSHHostKeyStore {
 public:
  // Without a file name the store uses DefaultFileName, resolved when first
  // needed (so merely creating a tunnel object touches no folder).
  explicit TSSHHostKeyStore(QString fileName = {});

  // "ssh_known_hosts" in the program's data folder, which is created on demand
  // (raises "Cannot create ..." when it cannot be).
  static QString DefaultFileName();
  QString FileName() const;

  // Points the session at the file; call before connecting, so the session also
  // prefers the key types stored for its host.
  void AttachTo(ssh_session_struct* session) const;
  // Compares the key of a connected session with the stored ones. A stored key
  // of another type counts as changed. Raises Exception when the file cannot be
  // read.
  THostKeyState Check(ssh_session_struct* session) const;
  // Adds the key of a connected session under its host; raises Exception when
  // the file cannot be written.
  void Remember(ssh_session_struct* session) const;

 private:
  QString FFileName;
};
