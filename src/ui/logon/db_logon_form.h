#pragma once
// TDBLogonForm: the base of the logon dialogs (IDBLogonForm of db/logon_form.h).
// In front of the kind's own fields it shows the database-kind choice
// ("SQL Server", "SQLite", ...): choosing another kind closes the dialog and
// leaves the choice in TLogonKinds::TakeRequestedKind, so the main window can
// switch the application's source database kind and open that kind's dialog.
//
// The designed controls are found by name when the use mode is set: a missing
// one raises "Can not find '" + name + "' in '" + form name + "'". Connect runs
// ConnectNow: the kind's CheckInput, "Connecting ...", FormToOption, the
// settings applied to the connection and the tunnel, DoConnect (tunnel first
// when the settings say so), and on success the entry saved to the recent
// connections under the connection's description and "Connected." in green
// ("Successful!" in fumConfig); a failure shows "Cannot Connect." in red and
// raises the error's message + GetErrorSuffix.
#include <QDialog>
#include <QList>
#include <QPair>

#include "db/logon_form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TDBLogonOption;

// The kinds offered by the logon dialogs: kind name ("MsSql") and title ("SQL Server").
class TLogonKinds {
 public:
  static void Add(const QString& kind, const QString& title);
  static const QList<QPair<QString, QString>>& All();
  static QString TitleOf(const QString& kind);
  // The kind chosen in a dialog that closed for it; cleared by taking it.
  static void Request(const QString& kind);
  static QString TakeRequestedKind();
};

class TDBLogonForm : public QDialog, public IDBLogonForm {
  Q_OBJECT
  Q_INTERFACES(IDBLogonForm)
 public:
  TDBLogonForm(const QString& kind, QWidget* parent = nullptr);

  void SetConnection(TDBConnection* connection) override;
  void SetSSHConnection(TSSHConnection* tunnel) override;
  void SetDBLogonOption(TDBLogonOption* option) override;
  void SetFormUseMode(TFormUseMode mode) override;
  int ShowModal() override;

  TDBConnection* Connection() const { return FConnection; }
  TFormUseMode FormUseMode() const { return FFormUseMode; }
  // "Source" or "Dest" when the program has two different database factories
  // and this form's connection is one of them; else empty.
  QString GetRole() const;

  void ConnectClick();
  void ConnectNow();
  void HelpClick();
  // The recent connections of the kind, the one last used for this form's role
  // chosen and its settings shown; choosing another shows its settings.
  void LoadRecentList();
  void RecentChange();

  QComboBox* cbbDBKind = nullptr;
  // On the "General" page; each kind places it in its layout.
  QComboBox* cbbRecentDatabases = nullptr;
  QTabWidget* pgcLogon = nullptr;
  QLabel* lblConnect = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  virtual void InitForm() {}
  virtual void DoConnect();
  virtual bool CheckInput() { return true; }
  virtual void BeforeConnect() {}
  virtual QString GetErrorSuffix() const { return QString(); }
  virtual void OptionToForm(TDBLogonOption& option) {}
  virtual void FormToOption(TDBLogonOption& option) {}
  // The help topic under the help folder ("/logon/mssql_logon.html").
  virtual QString HelpTopic() const = 0;

  // The "General" page the kind fills with its fields.
  QWidget* GeneralPage() const { return FGeneralPage; }
  void SetStatus(const QString& text, const QColor& color);
  // Shows a message about the input and focuses the control.
  void InputError(QWidget* control, const QString& text);
  template <class T>
  T* FindControl(const QString& name) const;

  QString FKind;
  TDBConnection* FConnection = nullptr;
  TSSHConnection* FSSHConnection = nullptr;
  TDBLogonOption* FDBLogonOption = nullptr;
  TFormUseMode FFormUseMode = fumSingleLogon;

 private:
  void KindChosen(int index);
  QWidget* FGeneralPage;
  bool FSignalsBound = false;
};
