#pragma once
// TDBInfoDlg: the "Database Information" dialog of the main window. When shown
// it lists, under "[Source DB]", the kind of the logged-on database and its
// server's version (the application's GetSourceDBInfo); nothing when no
// connection is open. "Copy" puts the shown text on the clipboard.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TDBInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDBInfoDlg(QWidget* parent = nullptr);

  // Fills the text (done when the dialog is shown).
  void FillInfo();
  void btnCopyClick();

  QTabWidget* pgcInfo = nullptr;
  QPlainTextEdit* memInfo = nullptr;
  QPlainTextEdit* memHide = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCopy = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
