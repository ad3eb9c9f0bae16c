#pragma once
// What the user is shown about the key an SSH server presented: its SHA-256
// fingerprint in OpenSSH's form ("SHA256:" + unpadded base64, as `ssh-keygen -l`
// prints it) and its size in bits (the modulus of RSA and DSA keys, the curve
// size of ECDSA and EdDSA keys).
#include <QByteArray>
#include <QString>

struct ssh_session_struct;

struct TSSHServerKey {
  QString Fingerprint;
  int Bits = 0;
};

// Describes the key of a connected session; raises Exception when the session
// has no server key.
TSSHServerKey DescribeServerKey(ssh_session_struct* session);

namespace detail {
// The size in bits of a public key given as its SSH wire blob; 0 when unknown.
int PublicKeyBits(const QByteArray& blob);
}  // namespace detail
