#pragma once
// Qt-side test helpers: temporary folders as QString paths, the message of
// a failed action, the Alt letter of a caption.
#include <QString>
#include <QTemporaryDir>
#include <ostream>

#include "base/exception.h"

// Texts in gtest's messages as quoted strings.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace testsupport {

// A temporary folder removed when the object goes out of scope.
class TempFolder {
 public:
  TempFolder() = default;
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// The message of the Exception that action raises, or "<no exception>".
template <typename Action>
QString FailureOf(Action action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("<no exception>");
}

// The Alt letter of a caption ("&&" is a plain ampersand), or none.
inline QChar AltLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1].toUpper();
    ++i;
  }
  return {};
}

}  // namespace testsupport
