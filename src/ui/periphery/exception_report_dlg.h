#pragma once
// TExceptionReportDlg: the report of an error — the reason first, in the
// words of the error (the text the command line prints), then the buttons
// "Details" (unfolds the program's debug log), "Copy to clipboard" (message,
// system information and log as one text) and Close. Nothing is sent
// anywhere: the user passes the copied text or the exception file on.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TExceptionReportDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TExceptionReportDlg(const QString& message, QWidget* parent = nullptr);
  // The text "Copy to clipboard" puts on the clipboard.
  QString ReportText() const;

  QLabel* lblMessage = nullptr;
  QPlainTextEdit* memLog = nullptr;  // folded away until "Details" is pressed
  QPushButton* btnDetails = nullptr;
  QPushButton* btnCopy = nullptr;

 private:
  void ShowDetails(bool show);
  QString FMessage;
};
