#pragma once
// Every message box, question, input box, file dialog and "open with the
// desktop's program" of the interactive program goes through this one seam, so
// tests can read the texts and answer. Each dialog has one call here; the
// short forms below and in ui/main/user_dialogs.h only fill in its arguments. The real
// implementation (installed by default) shows QMessageBox, QInputDialog and QFileDialog on the
// active window and opens files with QDesktopServices.
//
// Filters are written as the pages write them ("Excel files (*.xls)|*.xls"):
// description and pattern separated by "|"; they are turned into Qt's form.
#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

class IUserDialogs {
 public:
  virtual ~IUserDialogs() = default;
  enum class TKind { Information, Warning, Error };
  // A message box with an OK button and the kind's icon.
  virtual void ShowMessage(QWidget* parent, TKind kind, const QString& title,
                           const QString& text) = 0;
  // Yes/No (okCancel false) or OK/Cancel (okCancel true); true for Yes or OK.
  virtual bool Confirm(QWidget* parent, const QString& title, const QString& text,
                       bool okCancel) = 0;
  // An input box; false when cancelled, else `value` holds the text.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // File and folder dialogs, starting at fileName (folder); empty when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt) = 0;
  virtual QString ExistingFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
  // Opens a file or folder with the program the desktop associates with it;
  // false when no program took it.
  virtual bool OpenDocument(const QString& path) = 0;
  // A document or web address with the user's associated program; false when
  // no program took it. By default a local file goes to OpenDocument.
  virtual bool OpenUrl(const QUrl& url);
};

class TUserDialogs {
 public:
  // The current implementation; the real one unless a test installed another.
  static IUserDialogs& Get();
  // Installs an implementation; an empty pointer restores the real one.
  static void Set(std::shared_ptr<IUserDialogs> dialogs);

  // Short forms on the active window, titled with the program's display name.
  static void ShowMessage(const QString& text);
  static bool ConfirmYesNo(const QString& text);
};

// Opens the file with its program; when it is missing or no program takes it,
// says so in a message box that names the path. True when it was opened.
bool OpenDocumentOrSay(const QString& path);

// The file name with "." + defaultExt appended when it has no extension.
QString WithDefaultExtension(const QString& fileName, const QString& defaultExt);

// "Excel files (*.xls)|*.xls" → "Excel files (*.xls)"; pairs joined with ";;".
QString QtFileFilter(const QString& filter);
