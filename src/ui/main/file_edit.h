#pragma once
// TFileEdit: a file name edit with a browse button ("..."), which opens a save
// or open dialog with the edit's filter and default extension.
#include <QWidget>

class QLineEdit;
class QToolButton;

class TFileEdit : public QWidget {
  Q_OBJECT
 public:
  enum class TMode { Open, Save };
  explicit TFileEdit(TMode mode, QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  // Designed form, "description|pattern".
  void SetFilter(const QString& filter) { FFilter = filter; }
  void SetDefaultExt(const QString& ext) { FDefaultExt = ext; }
  const QString& DefaultExt() const { return FDefaultExt; }
  void Browse();

  QLineEdit* Edit() const { return FEdit; }
  QToolButton* BrowseButton() const { return FButton; }

 private:
  TMode FMode;
  QLineEdit* FEdit;
  QToolButton* FButton;
  QString FFilter;
  QString FDefaultExt;
};
