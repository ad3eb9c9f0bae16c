#pragma once
// The Convert pages. TOutputDlg serves the one-source exports: notice label
// (two lines), progress bar, percent, running message (four lines), and the
// "Output" memo. TOutputAllDlg serves the source sets and adds a second
// progress bar over the items with its percent, message and notice labels.
#include "ui/wizard/wizard_dlg.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

class TOutputDlg : public TConvertDlg {
  Q_OBJECT
 public:
  explicit TOutputDlg(QWidget* parent = nullptr) : TOutputDlg(parent, true) {}

  QLabel* lblNotify;
  QProgressBar* pbConvert;
  QLabel* lblPercent;
  QLabel* lblMessage;
  QPlainTextEdit* memOutput;

 protected:
  // The memo comes last; a page that adds controls adds it after them.
  TOutputDlg(QWidget* parent, bool withMemo);
  // The memo with its "Output" label at the bottom of the work area.
  void AddOutputMemo();
};

class TOutputAllDlg : public TOutputDlg {
  Q_OBJECT
 public:
  explicit TOutputAllDlg(QWidget* parent = nullptr);

  QProgressBar* pbBatch;
  QLabel* lblBatchPercent;
  QLabel* lblBatchMessage;
  QLabel* lblBatchNotify;
};
