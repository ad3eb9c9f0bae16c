#pragma once
// Every message box and file dialog of the main window, the logon dialogs, the
// session and batch dialogs and the periphery goes through these functions, so
// that one installed implementation decides how they appear: the standard Qt
// boxes by default, a scripted one in tests (Install).
//
// Filters are written as designed, "description|pattern|description|pattern"
// ("Sql File (*.sql)|*.sql"); they become Qt's "description (pattern)" entries.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

class IUiDialogs {
 public:
  enum class TKind { Information, Warning, Error };
  virtual ~IUiDialogs() = default;
  virtual void ShowMessage(QWidget* parent, TKind kind, const QString& title,
                           const QString& text) = 0;
  // Yes/No (okCancel false) or OK/Cancel (okCancel true); true for Yes or OK.
  virtual bool Confirm(QWidget* parent, const QString& title, const QString& text,
                       bool okCancel) = 0;
  // Empty when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                               const QString& filter, const QString& defaultExt) = 0;
  // Opens a document or web address with the user's associated program.
  virtual void OpenUrl(const QUrl& url) = 0;
};

namespace UiDialogs {

// Replaces the implementation (an empty pointer restores the standard one).
void Install(std::shared_ptr<IUiDialogs> dialogs);

// "Tarvelo" as the title, information icon.
void ShowMessage(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& title, const QString& text);
bool ConfirmYesNo(QWidget* parent, const QString& text);
bool ConfirmOkCancel(QWidget* parent, const QString& text);
QString OpenFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt);
QString SaveFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt);

void OpenUrl(const QUrl& url);

// "A (*.a)|*.a|B|*.b" -> "A (*.a);;B (*.b)".
QString QtFilter(const QString& designedFilter);
// The file name with "." + defaultExt appended when it has no extension.
QString WithDefaultExtension(const QString& fileName, const QString& defaultExt);

}  // namespace UiDialogs
