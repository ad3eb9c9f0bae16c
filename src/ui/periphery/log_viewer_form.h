#pragma once
// TLogViewerForm: the "Log" window — the program's in-memory debug log
// (TDebugHelper::GetLog) in one read-only text area with a vertical scroll bar,
// read once when the window opens. Modal; it does not refresh.
#include <QDialog>

class QPlainTextEdit;

class TLogViewerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLogViewerForm(QWidget* parent = nullptr);
  QPlainTextEdit* memLog = nullptr;
};
