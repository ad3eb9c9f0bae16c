#pragma once
// Every message box, question, input box, file dialog and "open with the
// desktop's program" of the interactive program goes through this one seam, so
// tests can read the texts and answer. The real implementation (installed by
// default) shows QMessageBox, QInputDialog and QFileDialog on the active window
// and opens files with QDesktopServices.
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
  // A plain message box with an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // A confirmation with Yes and No; true for Yes.
  virtual bool AskYesNo(const QString& text) = 0;
  // An input box; false when cancelled, else `value` holds the text.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // A file dialog; empty when cancelled.
  virtual QString GetSaveFileName(const QString& caption, const QString& fileName,
                                  const QString& filter, const QString& defaultExt) = 0;
  virtual QString GetOpenFileName(const QString& caption, const QString& fileName,
                                  const QString& filter) = 0;
  virtual QString GetExistingFolder(const QString& caption, const QString& folder) = 0;
  // Opens a file or folder with the program the desktop associates with it;
  // false when no program took it.
  virtual bool OpenDocument(const QString& path) = 0;

  // The same with a parent window, a title and an icon (the main window, the
  // logon, session and batch dialogs, the SQL window). By default they come
  // down to the calls above, so an implementation that answers those answers
  // these too.
  enum class TKind { Information, Warning, Error };
  virtual void ShowMessageBox(QWidget* parent, TKind kind, const QString& title,
                              const QString& text);
  // Yes/No (okCancel false) or OK/Cancel (okCancel true); true for Yes or OK.
  virtual bool Confirm(QWidget* parent, const QString& title, const QString& text, bool okCancel);
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt);
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt);
  // A document or web address with the user's associated program; false when
  // no program took it.
  virtual bool OpenUrl(const QUrl& url);
};

class TUserDialogs {
 public:
  // The current implementation; the real one unless a test installed another.
  static IUserDialogs& Get();
  // Installs an implementation; an empty pointer restores the real one.
  static void Set(std::shared_ptr<IUserDialogs> dialogs);

  static void ShowMessage(const QString& text) { Get().ShowMessage(text); }
  static bool AskYesNo(const QString& text) { return Get().AskYesNo(text); }
};

// Opens the file with its program; when it is missing or no program takes it,
// says so in a message box that names the path. True when it was opened.
bool OpenDocumentOrSay(const QString& path);

// "Excel files (*.xls)|*.xls" → "Excel files (*.xls)"; pairs joined with ";;".
QString QtFileFilter(const QString& filter);
