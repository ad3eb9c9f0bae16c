#include "ui/main/user_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

const QString kTitle = QStringLiteral("Tarvelo");

class TStandardDialogs : public IUiDialogs {
 public:
  void ShowMessage(QWidget* parent, TKind kind, const QString& title,
                   const QString& text) override {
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
    const auto yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const auto no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    return QMessageBox::question(parent, title, text, yes | no, yes) == yes;
  }

  QString OpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override {
    QFileDialog dialog(parent, title, fileName, UiDialogs::QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  }

  QString SaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                       const QString& filter, const QString& defaultExt) override {
    QFileDialog dialog(parent, title, fileName, UiDialogs::QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  }

  void OpenUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

std::shared_ptr<IUiDialogs>& Current() {
  static std::shared_ptr<IUiDialogs> dialogs = std::make_shared<TStandardDialogs>();
  return dialogs;
}

}  // namespace

namespace UiDialogs {

void Install(std::shared_ptr<IUiDialogs> dialogs) {
  Current() = dialogs ? std::move(dialogs) : std::make_shared<TStandardDialogs>();
}

void ShowMessage(QWidget* parent, const QString& text) {
  Current()->ShowMessage(parent, IUiDialogs::TKind::Information, kTitle, text);
}

void ShowError(QWidget* parent, const QString& text) {
  Current()->ShowMessage(parent, IUiDialogs::TKind::Error, kTitle, text);
}

void ShowError(QWidget* parent, const QString& title, const QString& text) {
  Current()->ShowMessage(parent, IUiDialogs::TKind::Error, title, text);
}

bool ConfirmYesNo(QWidget* parent, const QString& text) {
  return Current()->Confirm(parent, kTitle, text, false);
}

bool ConfirmOkCancel(QWidget* parent, const QString& text) {
  return Current()->Confirm(parent, kTitle, text, true);
}

QString OpenFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt) {
  return Current()->OpenFileName(parent, QStringLiteral("Open"), fileName, filter, defaultExt);
}

QString SaveFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt) {
  return Current()->SaveFileName(parent, QStringLiteral("Save As"), fileName, filter, defaultExt);
}

void OpenUrl(const QUrl& url) {
  Current()->OpenUrl(url);
}

QString QtFilter(const QString& designedFilter) {
  const QStringList parts = designedFilter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString pattern = parts[i + 1].trimmed();
    entries << (description.contains(QLatin1Char('('))
                    ? description
                    : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
  }
  if (parts.size() % 2 == 1 && !parts.constLast().trimmed().isEmpty())
    entries << parts.constLast().trimmed();
  return entries.join(QStringLiteral(";;"));
}

QString WithDefaultExtension(const QString& fileName, const QString& defaultExt) {
  if (fileName.isEmpty() || defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
    return fileName;
  return fileName + QLatin1Char('.') + defaultExt;
}

}  // namespace UiDialogs
