#pragma once
// Whole-file text reading and writing for the program's own text files
// (session files, dumps). Reading honours a UTF-8 byte-order mark (skipped) and
// UTF-16 marks (little and big endian); text without a mark is UTF-8.
#include <QByteArray>
#include <QString>

enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct TTextFileContent {
  QString Text;
  TTextEncoding Encoding = TTextEncoding::Utf8;
};

// Decodes bytes by their byte-order mark.
TTextFileContent DecodeText(const QByteArray& bytes);
// Encodes text in an encoding, with its byte-order mark where it has one.
QByteArray EncodeText(const QString& text, TTextEncoding encoding);

// The whole text of a file; empty when the file is missing or unreadable.
QString ReadWholeTextFile(const QString& fileName);
// Like ReadWholeTextFile, also telling how the file was encoded; false when the
// file does not exist or cannot be read.
bool ReadTextFile(const QString& fileName, TTextFileContent& content);

// Writes the file through a temporary file in the same folder that replaces the
// old file only when complete. Raises Exception with the system's text on failure.
void WriteTextFileAtomically(const QString& fileName, const QByteArray& bytes);

// Proves that a new file can be made in the folder of fileName without
// making fileName: a temporary file of a name no user would choose
// (".tarvelo-write-check-" + random letters) is created there and removed at
// once. Raises Exception with the system's text when it cannot be created.
void CheckFileCanBeCreated(const QString& fileName);
