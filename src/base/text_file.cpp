/*
 * Converts between file bytes and text while remembering the encoding, so a file can be written
 * back the way it was read. DecodeText picks the encoding from a leading byte-order mark and
 * leaves the mark out of the text; EncodeText puts the matching mark back. Bytes with no
 * recognised mark are decoded as UTF-8. Writes go through QSaveFile, so a file is replaced only
 * when commit succeeds.
 */
#include "base/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include "base/exception.h"

namespace {

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
  // Input shorter than the mark never matches, so a one-byte file falls through to plain UTF-8.
  if (bytes.size() < qsizetype(mark.size())) return false;
  qsizetype i = 0;
  for (unsigned char c : mark)
    if (static_cast<unsigned char>(bytes.at(i++)) != c) return false;
  return true;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  // A stateless decoder decodes the whole buffer in one call and keeps nothing for a later call.
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

TTextFileContent DecodeText(const QByteArray& bytes) {
  TTextFileContent content;
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    content.Encoding = TTextEncoding::Utf8Bom;
    content.Text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
  } else if (StartsWith(bytes, {0xFF, 0xFE})) {
    content.Encoding = TTextEncoding::Utf16LE;
    content.Text = Decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
  } else if (StartsWith(bytes, {0xFE, 0xFF})) {
    content.Encoding = TTextEncoding::Utf16BE;
    content.Text = Decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
  } else {
    // With no mark, Encoding keeps its default value.
    content.Text = QString::fromUtf8(bytes);
  }
  return content;
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf8:
      return text.toUtf8();
    case TTextEncoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TTextEncoding::Utf16LE: {
      QStringEncoder encoder(QStringConverter::Utf16LE);
      return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
    }
    case TTextEncoding::Utf16BE: {
      QStringEncoder encoder(QStringConverter::Utf16BE);
      return QByteArray("\xFE\xFF") + QByteArray(encoder.encode(text));
    }
  }
  // Reached only for an enum value that none of the cases handle.
  return text.toUtf8();
}

bool ReadTextFile(const QString& fileName, TTextFileContent& content) {
  QFile file(fileName);
  // When the file cannot be opened, content is left untouched; ReadWholeTextFile then returns the
  // text of a fresh, empty content.
  if (!file.open(QIODevice::ReadOnly)) return false;
  content = DecodeText(file.readAll());
  return true;
}

QString ReadWholeTextFile(const QString& fileName) {
  TTextFileContent content;
  ReadTextFile(fileName, content);
  return content.Text;
}

void WriteTextFileAtomically(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  // A folder that allows writing the file but not creating new entries still
  // gets the file, written in place.
  file.setDirectWriteFallback(true);
  // A short write counts as a failure, just like a failed open or commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Cannot write \"") + fileName + QStringLiteral("\": ") +
                    file.errorString());
}

void CheckFileCanBeCreated(const QString& fileName) {
  const QString folder = QFileInfo(fileName).absolutePath();
  if (!QFileInfo(folder).isDir())
    throw Exception(QStringLiteral("The folder \"") + QDir::toNativeSeparators(folder) +
                    QStringLiteral("\" does not exist"));
  // QTemporaryFile swaps the X's for a unique part and deletes the probe when it goes out of
  // scope, so a successful open proves a new entry can be made in the folder and leaves nothing
  // behind.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tarvelo-write-check-XXXXXX")));
  if (!probe.open()) throw Exception(probe.errorString());
}
