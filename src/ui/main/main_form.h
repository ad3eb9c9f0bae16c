#pragma once
#include <QMainWindow>

// The interactive program's main window.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
};
