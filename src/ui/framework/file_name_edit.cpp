/*
 * A line edit with a trailing browse action whose icon follows the mode. The action runs Browse,
 * which asks TUserDialogs for a name in the way the mode needs and writes any non-empty answer
 * into the edit.
 */
#include "ui/framework/file_name_edit.h"

#include <QAction>
#include <QStyle>

#include "ui/framework/user_dialogs.h"

TFileNameEdit::TFileNameEdit(TMode mode, QWidget* parent) : QLineEdit(parent), FMode(mode) {
  // Folder mode shows the folder icon; both file modes show the open-dialog icon.
  QAction* browse =
      addAction(style()->standardIcon(mode == TMode::Folder ? QStyle::SP_DirOpenIcon
                                                            : QStyle::SP_DialogOpenButton),
                QLineEdit::TrailingPosition);
  browse->setObjectName(QStringLiteral("actBrowse"));
  browse->setToolTip(QStringLiteral("Browse..."));
  connect(browse, &QAction::triggered, this, &TFileNameEdit::Browse);
}

void TFileNameEdit::Browse() {
  IUserDialogs& dialogs = TUserDialogs::Get();
  QString chosen;
  switch (FMode) {
    case TMode::SaveFile:
      // Only save results pass through WithDefaultExtension; open and folder results are used as
      // returned.
      chosen = WithDefaultExtension(
          dialogs.SaveFileName(window(), FDialogTitle, text(), FFilter, FDefaultExt), FDefaultExt);
      break;
    case TMode::OpenFile:
      chosen = dialogs.OpenFileName(window(), FDialogTitle, text(), FFilter, FDefaultExt);
      break;
    case TMode::Folder:
      chosen = dialogs.ExistingFolder(window(), FDialogTitle, text());
      break;
  }
  // An empty result leaves the current text unchanged.
  if (!chosen.isEmpty()) setText(chosen);
}
