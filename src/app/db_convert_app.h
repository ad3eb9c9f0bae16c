#pragma once
// TDBConvertApp: a database conversion program. Adds the source and
// destination database kinds, their database object factories, the
// two convert object factories and the command-line run.
// All of them come through the seams of app_parts.h; without a database part the
// program has no factories (null in the global stores), and without a
// command-line processor RunCommandLine logs that and returns false.
#include "app/convert_app.h"

class TDBConvertApp : public TConvertApp {
 public:
  ~TDBConvertApp() override;

  // The application object as a TDBConvertApp; raises "TDBConvertApp not create.".
  static TDBConvertApp& GetInstance();

  bool RunCommandLine() override;
  QString GetSystemInfo() const override;  // appends "Source DB Version: " / "Dest DB Version: "
  void InitObjects() override;
  void FreeObjects() override;
  TDBLogonOption* GetSourceLogonOption() override;
  TDBLogonOption* GetDestLogonOption() override;

  virtual void InitSourceDBType();  // "MsSql"
  virtual void InitDestDBType();    // "MsSql" here; TQuendry: empty
  virtual bool SameDBForSourceAndDest() const { return false; }

  // The interactive logon's choice of database kind: a new source database
  // object factory of that kind replaces the current one (whose connection is
  // closed), the source convert object factory is bound to it and the global
  // stores follow. Nothing happens when the kind is the current one. Settings
  // objects taken from the old factory are gone afterwards.
  void SwitchSourceDBType(const QString& kind);

  // "DB Type: " + kind + CRLF + "Version: " + server version when the factory
  // exists and its connection is open; else empty.
  QString GetSourceDBInfo() const;
  QString GetDestDBInfo() const;

  const QString& SourceDBType() const { return FSourceDBType; }
  const QString& DestDBType() const { return FDestDBType; }
  TDBObjectFactory* SourceDBObjectFactory() const { return FSourceDBObjectFactory.get(); }
  TDBObjectFactory* DestDBObjectFactory() const { return FDestDBObjectFactory; }
  TDBConvertObjectFactory* SourceConvertObjectFactory() const {
    return FSourceConvertObjectFactory.get();
  }
  TDBConvertObjectFactory* DestConvertObjectFactory() const {
    return FDestConvertObjectFactory.get();
  }

 protected:
  TDBConvertApp();

  QString FSourceDBType;
  QString FDestDBType;

 private:
  TOwned<TDBObjectFactory> FSourceDBObjectFactory;
  TDBObjectFactory* FDestDBObjectFactory = nullptr;  // the source factory when shared
  TOwned<TDBObjectFactory> FOwnedDestDBObjectFactory;
  TOwned<TDBConvertObjectFactory> FSourceConvertObjectFactory;
  TOwned<TDBConvertObjectFactory> FDestConvertObjectFactory;
};
