#pragma once
// TTabRenameDlg: "Rename Tab Name" — the current caption and an edit for the
// new one, prefilled with it; OK and Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;

class TTabRenameDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTabRenameDlg(QWidget* parent = nullptr);

  // Shows the dialog for a caption; true on OK. NewName is the edit's text.
  bool Execute(const QString& currentName);
  QString NewName() const;

  QLabel* lblCurrentName = nullptr;
  QLineEdit* edtNewName = nullptr;
};
