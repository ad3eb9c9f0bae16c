#pragma once
// Qt-side test helpers: temporary folders as QString paths.
#include <QString>
#include <QTemporaryDir>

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

}  // namespace testsupport
