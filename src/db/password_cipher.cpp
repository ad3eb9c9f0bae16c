// The low-level DES functions are deprecated in OpenSSL 3 but, unlike the EVP
// DES ciphers, do not need the legacy provider to be loaded.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "db/password_cipher.h"

#include <openssl/des.h>
#include <openssl/evp.h>
#include <cstring>

#include <QFileInfo>
#include <QSettings>

#include "base/app_folders.h"
#include "base/exception.h"

namespace {

// The 8 key bytes go in as they are; the unchecked setter neither adjusts parity nor rejects any
// key.
DES_key_schedule KeySchedule(const QString& passPhrase) {
  const QByteArray key = detail::PassPhraseKey(passPhrase);
  DES_cblock block;
  memcpy(block, key.constData(), 8);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&block, &schedule);
  return schedule;
}

// Uses ECB mode, so each 8-byte block is ciphered alone with the same schedule. A trailing part
// shorter than 8 bytes is not ciphered and stays zero in the result; both callers hand over whole
// blocks.
QByteArray Crypt(const QByteArray& data, const QString& passPhrase, int direction) {
  DES_key_schedule schedule = KeySchedule(passPhrase);
  QByteArray result(data.size(), '\0');
  for (qsizetype at = 0; at + 8 <= data.size(); at += 8) {
    DES_cblock in;
    DES_cblock out;
    memcpy(in, data.constData() + at, 8);
    DES_ecb_encrypt(&in, &out, &schedule, direction);
    memcpy(result.data() + at, out, 8);
  }
  return result;
}

bool FitsInOneByte(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

int HexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  // Any other character gives -1, which DecryptPassword turns into an error.
  return -1;
}

// Latin-1 unless the bytes are UTF-8 that holds a character above 255 (what
// EncryptPassword writes for such texts).
QString TextOfBytes(const QByteArray& bytes) {
  // A single byte 0xE9 is not valid UTF-8, so it reads as Latin-1 "é". The UTF-8 bytes of "€"
  // decode to a character above 255 and are kept as UTF-8.
  QString utf8 = QString::fromUtf8(bytes);
  if (!utf8.contains(QChar::ReplacementCharacter) && !FitsInOneByte(utf8)) return utf8;
  return QString::fromLatin1(bytes);
}

}  // namespace

namespace detail {

QByteArray PassPhraseKey(const QString& passPhrase) {
  // size() counts UTF-16 units while the digest takes that many bytes, so only the first half of
  // the UTF-16 text in memory is hashed; "ab" hashes the bytes 61 00.
  const auto* utf16 = reinterpret_cast<const unsigned char*>(passPhrase.utf16());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(utf16, size_t(passPhrase.size()), digest, &length, EVP_md5(), nullptr);
  const QByteArray hex =
      QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex().toUpper();
  // The first 8 hex characters, which write out the first 4 digest bytes, are themselves the key
  // bytes.
  return hex.left(8);
}

}  // namespace detail

QString LoadPassPhrase(const QString& iniFileName) {
  // A missing file and an empty setting both fall back to the default phrase.
  if (!QFileInfo::exists(iniFileName)) return kDefaultPassPhrase;
  QSettings ini(iniFileName, QSettings::IniFormat);
  const QString phrase = ini.value(QStringLiteral("Password/PassPhrase")).toString();
  return phrase.isEmpty() ? kDefaultPassPhrase : phrase;
}

QString LoadPassPhrase() {
  return LoadPassPhrase(GetConfigIniFileName());
}

QString EncryptPassword(const QString& plain) {
  return EncryptPassword(plain, LoadPassPhrase());
}

QString DecryptPassword(const QString& hex) {
  return DecryptPassword(hex, LoadPassPhrase());
}

QString EncryptPassword(const QString& plain, const QString& passPhrase) {
  // Decryption strips trailing zero bytes, so a final null character could not come back.
  if (!plain.isEmpty() && plain.back() == QChar(0))
    throw Exception(QStringLiteral("Error: the last char is NULL char."));
  QByteArray bytes = FitsInOneByte(plain) ? plain.toLatin1() : plain.toUtf8();
  // Five bytes get three zeros, making one block and 16 hex digits; an empty text stays empty.
  if (bytes.size() % 8 != 0) bytes.append(8 - bytes.size() % 8, '\0');
  return QString::fromLatin1(Crypt(bytes, passPhrase, DES_ENCRYPT).toHex().toUpper());
}

QString DecryptPassword(const QString& hex, const QString& passPhrase) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex.at(i));
    // The first digit of a pair is checked before the odd-length test, so a bad lone last digit
    // still raises.
    if (high < 0) throw Exception(QStringLiteral("Error: not a Hex String"));
    if (i + 1 >= hex.size()) break;  // an odd last digit is ignored
    const int low = HexDigit(hex.at(i + 1));
    if (low < 0) throw Exception(QStringLiteral("Error: not a Hex String"));
    bytes.append(char(high * 16 + low));
  }
  // Bytes past the last whole block are dropped before deciphering.
  bytes.truncate(bytes.size() - bytes.size() % 8);
  QByteArray plain = Crypt(bytes, passPhrase, DES_DECRYPT);
  while (!plain.isEmpty() && plain.back() == '\0') plain.chop(1);
  return TextOfBytes(plain);
}
