/*
 * Thin wrappers that pass every message, confirmation, file dialog and URL request to the shared
 * TUserDialogs instance, adding the program title or a fixed caption, so replacing that instance
 * redirects all of them.
 */
#include "ui/main/user_dialogs.h"

#include "ui/framework/user_dialogs.h"

namespace {

const QString kTitle = QStringLiteral("Tarvelo");

}  // namespace

namespace UiDialogs {

void ShowMessage(QWidget* parent, const QString& text) {
  TUserDialogs::Get().ShowMessage(parent, IUserDialogs::TKind::Information, kTitle, text);
}

void ShowError(QWidget* parent, const QString& text) {
  TUserDialogs::Get().ShowMessage(parent, IUserDialogs::TKind::Error, kTitle, text);
}

// The only form that takes its own title instead of the program title.
void ShowError(QWidget* parent, const QString& title, const QString& text) {
  TUserDialogs::Get().ShowMessage(parent, IUserDialogs::TKind::Error, title, text);
}

// The two confirmations differ only in the last argument: false here, true for ConfirmOkCancel.
bool ConfirmYesNo(QWidget* parent, const QString& text) {
  return TUserDialogs::Get().Confirm(parent, kTitle, text, false);
}

bool ConfirmOkCancel(QWidget* parent, const QString& text) {
  return TUserDialogs::Get().Confirm(parent, kTitle, text, true);
}

QString OpenFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt) {
  // The dialog caption is fixed as "Open"; SaveFileName below uses "Save As".
  return TUserDialogs::Get().OpenFileName(parent, QStringLiteral("Open"), fileName, filter,
                                          defaultExt);
}

QString SaveFileName(QWidget* parent, const QString& fileName, const QString& filter,
                     const QString& defaultExt) {
  return TUserDialogs::Get().SaveFileName(parent, QStringLiteral("Save As"), fileName, filter,
                                          defaultExt);
}

bool OpenUrl(const QUrl& url) {
  return TUserDialogs::Get().OpenUrl(url);
}

}  // namespace UiDialogs
