#pragma once
// TBatchFileCreator / TLogonBatchFileCreator: the application's one batch-file
// creator (made through the batch seam, owned by the application object). It
// opens the "Create Batch File" dialog on fresh TLogonBatchOptions, empty or
// filled for a saved session file, with the application's connection settings
// (not owned). The source settings follow the database kind chosen at logon.
#include <QString>

#include "base/object.h"

class TDBLogonOption;
class TLogonBatchOptions;

class TBatchFileCreator : public TObject {
 public:
  // The dialog with empty file fields; true when a batch file was written.
  bool CreateBatchFile();
  // The dialog with the session file and the derived log and batch names.
  bool CreateBatchFileForSession(const QString& sessionFile);

 protected:
  virtual void InitOptions(TLogonBatchOptions& options) {}
};

class TLogonBatchFileCreator : public TBatchFileCreator {
 public:
  TLogonBatchFileCreator(TDBLogonOption* source, TDBLogonOption* dest)
      : FSourceLogonOption(source), FDestLogonOption(dest) {}

  void SetSourceLogonOption(TDBLogonOption* option) { FSourceLogonOption = option; }
  TDBLogonOption* SourceLogonOption() const { return FSourceLogonOption; }
  TDBLogonOption* DestLogonOption() const { return FDestLogonOption; }

 protected:
  void InitOptions(TLogonBatchOptions& options) override;

 private:
  TDBLogonOption* FSourceLogonOption;
  TDBLogonOption* FDestLogonOption;
};
