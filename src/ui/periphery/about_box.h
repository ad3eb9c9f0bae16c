#pragma once
// TAboutBox: "About Tarvelo" — the program's name, version and build, what it
// does, and an OK button.
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  QLabel* lblVersion = nullptr;
};
