#pragma once
// TSimpleSummaryDlg: the Summary page. The session's summary text in a
// read-only memo taking the free height, and below it the run settings:
// "Convert Rows " All/Part with the rows to convert, "Skip Rows"; "Errors to
// allow"; "Log File" (picked through its browse button). Its Next button, which
// starts the export, reads "&Convert".
#include "ui/wizard/wizard_dlg.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TFileNameEdit;

class TSimpleSummaryDlg : public TSummaryDlg {
  Q_OBJECT
 public:
  explicit TSimpleSummaryDlg(QWidget* parent = nullptr);
  void ShowSession(TConvertSession& session) override;

  QPlainTextEdit* memSummary;
  QComboBox* cbbConvertRows;
  QSpinBox* edtConvertRows;
  QLabel* lblSkipRows;
  QSpinBox* edtSkipRows;
  QSpinBox* edtErrorsToAllow;
  TFileNameEdit* edtLogFile;
};
