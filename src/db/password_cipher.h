#pragma once
// The cipher that keeps saved passwords (recent-connections list, session-file
// connection sections) out of plain sight. DES in ECB mode (OpenSSL); the 8 key
// bytes are the first 8 characters of the upper-case hexadecimal MD5 digest of
// the first n bytes of the pass phrase's UTF-16LE text, n being its length.
//
// The pass phrase is the setting "PassPhrase" of section "Password" in
// config.ini (default "73519"); stored passwords are readable only with the
// phrase they were written with. This obscures, it does not protect: anyone with
// the program and its config.ini can read them back.
//
// EncryptPassword: one byte per character (a text with characters above 255 is
// taken as UTF-8 bytes instead), padded with zero bytes to a multiple of 8,
// written as two upper-case hexadecimal digits per byte. A text whose last
// character is the null character raises "Error: the last char is NULL char.".
// DecryptPassword reverses it: hexadecimal digits in either case (anything else
// raises "Error: not a Hex String"; an odd last digit is ignored), each complete
// 8-byte block deciphered, trailing zero bytes removed.
#include <QByteArray>
#include <QString>

inline const QString kDefaultPassPhrase = QStringLiteral("73519");

// The pass phrase of config.ini in the data folder, or of the given file.
QString LoadPassPhrase();
QString LoadPassPhrase(const QString& iniFileName);

QString EncryptPassword(const QString& plain);
QString DecryptPassword(const QString& hex);
QString EncryptPassword(const QString& plain, const QString& passPhrase);
QString DecryptPassword(const QString& hex, const QString& passPhrase);

namespace detail {
// The 8 DES key bytes made from a pass phrase.
QByteArray PassPhraseKey(const QString& passPhrase);
}  // namespace detail
