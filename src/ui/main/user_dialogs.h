#pragma once
// The message boxes and file dialogs of the main window, the logon dialogs, the
// session and batch dialogs, the SQL window and the periphery, with the
// program's title: short forms of the one dialog seam of the interactive
// program (TUserDialogs, ui/framework/user_dialogs.h), which tests replace to
// read and answer them.
//
// Filters are written "description|pattern|description|pattern"
// ("Sql File (*.sql)|*.sql"); they become Qt's "description (pattern)" entries.
#include <QString>
#include <QUrl>
#include <QWidget>

namespace UiDialogs {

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

bool OpenUrl(const QUrl& url);

}  // namespace UiDialogs
