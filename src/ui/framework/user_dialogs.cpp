/*
 * Implements the dialog seam with Qt: TQtUserDialogs shows QMessageBox, QInputDialog and
 * QFileDialog and opens files through QDesktopServices, while a function-local shared pointer
 * holds whichever implementation is current. TUserDialogs::Get creates the Qt implementation
 * lazily, on first use or after Set was given an empty pointer, so callers always get one. The
 * short forms and OpenDocumentOrSay go through Get, so an installed test implementation sees their
 * texts too. Every dialog parent passes through UsableParent, and filters are converted from the
 * pipe form to Qt's form.
 */
#include "ui/framework/user_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

QString Title() {
  const QString name = QGuiApplication::applicationDisplayName();
  // Falls back to a fixed program name when no display name was set, so boxes always have a title.
  return name.isEmpty() ? QStringLiteral("Tarvelo") : name;
}

// A box over a disabled window (the main window while a wizard is open) would
// be disabled with it: such a box goes over the active window, or the screen.
QWidget* UsableParent(QWidget* parent) {
  // Example: with a wizard open over the disabled main window, a box asked for on the main window
  // goes over the wizard if the wizard is the active, enabled window; otherwise the box gets no
  // parent.
  if (!parent || parent->window()->isEnabled()) return parent;
  QWidget* active = QApplication::activeWindow();
  return active && active->isEnabled() ? active : nullptr;
}

class TQtUserDialogs : public IUserDialogs {
 public:
  void ShowMessage(QWidget* parent, TKind kind, const QString& title,
                   const QString& text) override {
    parent = UsableParent(parent);
    switch (kind) {
      case TKind::Information:
        QMessageBox::information(parent, title, text);
        break;
      case TKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
      case TKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    }
  }

  bool Confirm(QWidget* parent, const QString& title, const QString& text, bool okCancel) override {
    // The affirmative button is also the default button, and any answer other than it counts as
    // false.
    const auto yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const auto no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    return QMessageBox::question(UsableParent(parent), title, text, yes | no, yes) == yes;
  }

  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
    bool ok = false;
    // The box goes over the active window; on cancel value is left untouched, so the caller's
    // default survives.
    const QString text = QInputDialog::getText(UsableParent(QApplication::activeWindow()), caption,
                                               prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
  }

  QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override {
    // The pipe-separated filter is turned into Qt's form before the dialog sees it, and Qt appends
    // defaultExt when the user types a name without an extension.
    QFileDialog dialog(UsableParent(parent), title, fileName, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt);
    return Chosen(dialog);
  }

  QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override {
    QFileDialog dialog(UsableParent(parent), title, fileName, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExt);
    // Preselecting the given name fills the name box, so saving again proposes the current file.
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    return Chosen(dialog);
  }

  QString ExistingFolder(QWidget* parent, const QString& title, const QString& folder) override {
    return QFileDialog::getExistingDirectory(UsableParent(parent), title, folder);
  }

  bool OpenDocument(const QString& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }

  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

 private:
  static QString Chosen(QFileDialog& dialog) {
    // Cancelling, or accepting with nothing selected, gives an empty string; otherwise only the
    // first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  }
};

std::shared_ptr<IUserDialogs>& Current() {
  // Starts empty; Get fills it with the Qt implementation on demand.
  static std::shared_ptr<IUserDialogs> current;
  return current;
}

}  // namespace

bool IUserDialogs::OpenUrl(const QUrl& url) {
  // A local file URL becomes a plain path and any other URL its full string, so an implementation
  // that overrides only OpenDocument still receives web addresses.
  return OpenDocument(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

bool OpenDocumentOrSay(const QString& path) {
  IUserDialogs& dialogs = TUserDialogs::Get();
  // The path shown to the user is absolute and uses native separators, while the existence check
  // uses the path as given.
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  QString problem;
  // A missing file is reported without trying to open it; if the file exists but the open is
  // refused, the second message is used instead. Either way one warning is shown and the result is
  // false.
  if (!QFileInfo::exists(path))
    problem = QStringLiteral("Can not find \"") + shown + QStringLiteral("\".");
  else if (!dialogs.OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
    problem = QStringLiteral("No program opened \"") + shown +
              QStringLiteral("\". Please open it with a program of your choice.");
  if (problem.isEmpty()) return true;
  dialogs.ShowMessage(QApplication::activeWindow(), IUserDialogs::TKind::Warning, Title(), problem);
  return false;
}

IUserDialogs& TUserDialogs::Get() {
  if (!Current()) Current() = std::make_shared<TQtUserDialogs>();
  return *Current();
}

void TUserDialogs::Set(std::shared_ptr<IUserDialogs> dialogs) {
  Current() = std::move(dialogs);
}

void TUserDialogs::ShowMessage(const QString& text) {
  Get().ShowMessage(QApplication::activeWindow(), IUserDialogs::TKind::Information, Title(), text);
}

bool TUserDialogs::ConfirmYesNo(const QString& text) {
  return Get().Confirm(QApplication::activeWindow(), Title(), text, false);
}

QString WithDefaultExtension(const QString& fileName, const QString& defaultExt) {
  // Example: ("report", "csv") gives "report.csv", while "report.txt" stays as it is; an empty
  // name or an empty extension returns the name unchanged.
  if (fileName.isEmpty() || defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
    return fileName;
  return fileName + QLatin1Char('.') + defaultExt;
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Walks description/pattern pairs, and a trailing description without patterns is dropped.
  // Example: "Excel files (*.xls)|*.xls;*.xlsx" becomes "Excel files (*.xls *.xlsx)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The description usually shows the patterns already; Qt reads the last
    // parenthesised group, so name the patterns there.
    const QString description = parts.at(i);
    filters.append(description.endsWith(QLatin1Char(')'))
                       ? description.left(description.lastIndexOf(QLatin1Char('('))).trimmed() +
                             QStringLiteral(" (") + patterns + QLatin1Char(')')
                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  // The filters are joined with ";;", the separator QFileDialog expects between filters.
  return filters.join(QStringLiteral(";;"));
}
