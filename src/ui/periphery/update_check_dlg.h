#pragma once
// TUpdateCheckDlg: "Check Update" of the Help menu. Runs the new-version check
// (which on this platform asks no service and so knows no newer version), says
// so, and offers "Do not remind me again", kept in "NotNotifyUpdate".
#include <QDialog>

class QCheckBox;
class QLabel;

class TUpdateCheckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdateCheckDlg(QWidget* parent = nullptr);
  QLabel* lblResult = nullptr;
  QCheckBox* chkNotRemind = nullptr;
};
