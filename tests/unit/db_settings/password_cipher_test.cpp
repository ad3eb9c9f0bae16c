/*
 * Tests the password cipher. Fixed hex results are checked under an explicit pass phrase, and
 * decryption is shown to tolerate trailing extra digits. The errors for non-hex input and a
 * trailing NUL are checked, and text with punctuation and non-ASCII characters survives a round
 * trip. The one-argument forms take their phrase from the Password section of config.ini and fall
 * back to kDefaultPassPhrase when that file is absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/app_folders.h"
#include "base/exception.h"
#include "db/password_cipher.h"

namespace {

// Expected texts computed outside the program: the key with Python's MD5 of
// "7\0" "3\0" "5" (the first five UTF-16LE bytes of "73519"), the blocks with
// `openssl enc -des-ecb -nopad` under that key.
TEST(PasswordCipher, MatchesDesEcbUnderTheMd5Key) {
  EXPECT_EQ(detail::PassPhraseKey("73519"), QByteArray("DD1DAB15"));
  EXPECT_EQ(EncryptPassword("password", "73519"), "2DFE22B66AA53F4C");
  EXPECT_EQ(EncryptPassword("secret123", "73519"), "7F3580975DA09266F958F2D3A71D1DCC");
  EXPECT_EQ(DecryptPassword("2DFE22B66AA53F4C", "73519"), "password");
  // Lower-case hex decrypts the same as upper case.
  EXPECT_EQ(DecryptPassword("7f8354125a60402d78a7ce96d98b6a8b", "73519"), "secret123");
  EXPECT_EQ(EncryptPassword("", "73519"), "");
  EXPECT_EQ(DecryptPassword("", "73519"), "");
}

TEST(PasswordCipher, DecryptingIgnoresAnOddDigitAndAnIncompleteBlock) {
  // A 17th digit has no partner and is dropped. The two extra bytes at 100 are less than one
  // 8-byte block and are ignored.
  EXPECT_EQ(DecryptPassword("2D3C1589DF892D24F", "73519"), "password");
  EXPECT_EQ(DecryptPassword("2D7FE2918E4EB82ACE7A", "73519"), "password");
}

TEST(PasswordCipher, RefusesWhatItCannotTake) {
  try {
    DecryptPassword("2D4647849239OO8H", "73519");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error: not a Hex String");
  }
  try {
    EncryptPassword(QString("abc") + QChar(0), "73519");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error: the last char is NULL char.");
  }
}

TEST(PasswordCipher, KeepsEveryCharacterAcrossARoundTrip) {
  for (const QString& plain : {QString("p;a}ss=\"w0rd\""), QString::fromUtf8("Grüße"),
                               QString::fromUtf8("пароль 日本"), QString("12345678")}) {
    const QString hex = EncryptPassword(plain, "73519");
    EXPECT_EQ(DecryptPassword(hex, "73519"), plain) << plain.toStdString();
    // A wrong phrase must not give the plain text back.
    EXPECT_NE(DecryptPassword(hex, "11111"), plain);
  }
}

TEST(PasswordCipher, ThePassPhraseComesFromConfigIni) {
  const QString ini = GetConfigIniFileName();
  // Removing config.ini first makes the default phrase apply whatever earlier runs left behind.
  QFile::remove(ini);
  EXPECT_EQ(LoadPassPhrase(), kDefaultPassPhrase);
  EXPECT_EQ(EncryptPassword("password"), "2DFE22B66AA53F4C");
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written in the INI layout with CRLF line ends that LoadPassPhrase reads.
    file.write("[Password]\r\nPassPhrase=11111\r\n");
  }
  EXPECT_EQ(LoadPassPhrase(), "11111");
  EXPECT_EQ(EncryptPassword("password"), EncryptPassword("password", "11111"));
  QFile::remove(ini);
}

}  // namespace
