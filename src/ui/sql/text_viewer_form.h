#pragma once
// TTextViewerForm: the "Text" window that shows a long cell value of the SQL
// window (memo texts, binary values as hexadecimal), read-only, modal.
#include <QDialog>

class QPlainTextEdit;

class TTextViewerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTextViewerForm(QWidget* parent = nullptr);
  // Shows the text modal.
  void ShowText(const QString& text);

  QPlainTextEdit* memLog = nullptr;
};
