#pragma once
// The one exception hierarchy of the program. Every failure carries a fixed
// English message; callers that must tell failures apart catch a subclass.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// An input/output failure of the run-time library ("I/O error " + code).
class EInOutError : public Exception {
 public:
  EInOutError(int code) : Exception(QStringLiteral("I/O error %1").arg(code)), code_(code) {}
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// A silent abort: stops an operation without showing or logging anything.
class EAbort : public Exception {
 public:
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// The message of any exception: the text of an Exception, else what() read as UTF-8.
inline QString ExceptionMessage(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
  return QString::fromUtf8(error.what());
}
