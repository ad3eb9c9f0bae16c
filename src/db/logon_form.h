#pragma once
// The seam between the logon service and the logon dialog of a database kind.
// The dialog is a widget and lives in the user interface library; the service
// creates it by name ("U" + kind + "LogonForm.T" + kind + "LogonForm") through
// the component registry only when a dialog logon is asked for, so runs without
// a user interface never need one. The dialog object implements this interface.
#include <QObject>

class TDBConnection;
class TDBLogonOption;
class TSSHConnection;

enum TFormUseMode { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };

class IDBLogonForm {
 public:
  virtual ~IDBLogonForm() = default;
  // Setting the connection also fills the form from the recent-connections list.
  virtual void SetConnection(TDBConnection* connection) = 0;
  virtual void SetSSHConnection(TSSHConnection* tunnel) = 0;
  virtual void SetDBLogonOption(TDBLogonOption* option) = 0;
  virtual void SetFormUseMode(TFormUseMode mode) = 0;
  // Shows the dialog modally; returns when it closes.
  virtual int ShowModal() = 0;
};

#define TARVELO_IDBLOGONFORM_IID "Tarvelo.IDBLogonForm"
Q_DECLARE_INTERFACE(IDBLogonForm, TARVELO_IDBLOGONFORM_IID)
