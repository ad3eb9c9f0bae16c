/*
 * Builds the fingerprint and bit size shown for a server key. DescribeServerKey takes the
 * session's key and hashes it into an OpenSSH-style SHA-256 fingerprint. It also exports the key
 * to base64 and decodes that back to the wire blob. detail::PublicKeyBits reads the type string of
 * that blob and, for RSA and DSA keys, walks the length-prefixed fields to the modulus or prime.
 */
#include "db/ssh/ssh_server_key.h"

#include <libssh/libssh.h>

#include <memory>
#include <optional>

#include "base/exception.h"

namespace {

// Reads the length-prefixed strings of an SSH wire blob (RFC 4251, 5).
class TBlobReader {
 public:
  explicit TBlobReader(const QByteArray& blob) : FBlob(blob) {}

  // Returns nullopt when fewer than 4 length bytes remain or the stated length runs past the blob.
  // Example: the bytes 00 00 00 07 followed by "ssh-rsa" give "ssh-rsa" and move FPos from 0 to
  // 11.
  std::optional<QByteArray> Next() {
    if (FBlob.size() - FPos < 4) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(FBlob.constData() + FPos);
    const qsizetype length = (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    FPos += 4;
    if (length > FBlob.size() - FPos) return std::nullopt;
    QByteArray part = FBlob.mid(FPos, length);
    FPos += length;
    return part;
  }

 private:
  // A reference only, so the blob must outlive the reader.
  const QByteArray& FBlob;
  qsizetype FPos = 0;
};

// Significant bits of an unsigned big-endian mpint (a leading zero byte only
// keeps the sign positive).
int MpintBits(const QByteArray& mpint) {
  // Example: 00 80 01 skips the zero byte and keeps 16 bits, since 0x80 has its top bit set; 01 00
  // starts at 16 and loses 7 bits, giving 9.
  qsizetype first = 0;
  while (first < mpint.size() && mpint[first] == '\0') ++first;
  if (first == mpint.size()) return 0;
  int bits = int(mpint.size() - first) * 8;
  for (unsigned char top = static_cast<unsigned char>(mpint[first]); !(top & 0x80); top <<= 1)
    --bits;
  return bits;
}

// A certificate or security-key type names the plain key type it wraps.
QByteArray BaseKeyType(QByteArray type) {
  if (type.startsWith("sk-")) type = type.mid(3);
  const qsizetype cert = type.indexOf("-cert-v");
  if (cert >= 0) type = type.left(cert);
  const qsizetype at = type.indexOf('@');
  if (at >= 0) type = type.left(at);
  return type;
}

QString Fingerprint(ssh_key key) {
  unsigned char* hash = nullptr;
  size_t length = 0;
  if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0)
    throw Exception(QStringLiteral("Can not compute the fingerprint of the SSH server key."));
  char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
  ssh_clean_pubkey_hash(&hash);
  const QString fingerprint = QString::fromLatin1(text);
  ssh_string_free_char(text);
  return fingerprint;
}

QByteArray WireBlob(ssh_key key) {
  char* base64 = nullptr;
  // A failed export gives an empty blob, which PublicKeyBits turns into 0 bits.
  if (ssh_pki_export_pubkey_base64(key, &base64) != SSH_OK) return {};
  const QByteArray blob = QByteArray::fromBase64(QByteArray(base64));
  ssh_string_free_char(base64);
  return blob;
}

}  // namespace

namespace detail {

int PublicKeyBits(const QByteArray& blob) {
  TBlobReader reader(blob);
  const std::optional<QByteArray> type = reader.Next();
  if (!type) return 0;
  const QByteArray base = BaseKeyType(*type);
  if (base == "ssh-ed25519") return 256;
  if (base == "ssh-ed448") return 456;
  // The curve size follows the 16-character prefix, so "ecdsa-sha2-nistp384" gives 384.
  if (base.startsWith("ecdsa-sha2-nistp")) return base.mid(16).toInt();
  if (type->contains("-cert-v")) reader.Next();  // the certificate's nonce
  if (base == "ssh-rsa") {
    reader.Next();  // public exponent
    const std::optional<QByteArray> modulus = reader.Next();
    return modulus ? MpintBits(*modulus) : 0;
  }
  if (base == "ssh-dss") {
    const std::optional<QByteArray> prime = reader.Next();
    return prime ? MpintBits(*prime) : 0;
  }
  return 0;
}

}  // namespace detail

TSSHServerKey DescribeServerKey(ssh_session_struct* session) {
  ssh_key raw = nullptr;
  if (ssh_get_server_publickey(session, &raw) != SSH_OK || raw == nullptr)
    throw Exception(QStringLiteral("The SSH server sent no host key."));
  // The key is freed on every path, including when Fingerprint throws.
  const std::unique_ptr<ssh_key_struct, decltype(&ssh_key_free)> key(raw, &ssh_key_free);
  TSSHServerKey result;
  result.Fingerprint = Fingerprint(key.get());
  result.Bits = detail::PublicKeyBits(WireBlob(key.get()));
  return result;
}
