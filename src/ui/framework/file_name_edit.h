#pragma once
// TFileNameEdit: the file name edit of every dialog and page — a line edit
// with a browse button that picks a file to save, a file to open or a folder
// through TUserDialogs, on the edit's window under the dialog title. Carries the
// default extension and the filter ("Excel files (*.xls,*.xlsx)|*.xls;*.xlsx");
// the chosen name (a file to save with the default extension when it has none)
// is written into the edit, which fires its change. With AcceptsTyping off the
// name can only be picked.
#include <QLineEdit>

class TFileNameEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum class TMode { SaveFile, OpenFile, Folder };

  explicit TFileNameEdit(TMode mode = TMode::SaveFile, QWidget* parent = nullptr);

  void SetDefaultExt(const QString& ext) { FDefaultExt = ext; }
  const QString& DefaultExt() const { return FDefaultExt; }
  void SetFilter(const QString& filter) { FFilter = filter; }
  const QString& Filter() const { return FFilter; }
  void SetDialogTitle(const QString& title) { FDialogTitle = title; }
  void SetAcceptsTyping(bool accepts) { setReadOnly(!accepts); }
  // Opens the picker; what it returns replaces the text unless it is empty.
  void Browse();

 private:
  TMode FMode;
  QString FDefaultExt;
  QString FFilter;
  QString FDialogTitle;
};
