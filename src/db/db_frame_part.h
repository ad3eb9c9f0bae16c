#pragma once
// The database module as the application frame sees it (IDBFramePart):
// database object factories per kind, their settings and server version, and
// the convert object factories bound to their connections. The interface is the
// frame's database seam (app/app_parts.h); the frame's registration plugs
// TDBFramePart in.
#include <QString>

#include "base/owned.h"

class TDBObjectFactory;
class TDBConvertObjectFactory;
class TDBLogonOption;  // connection settings object

class IDBFramePart {
 public:
  virtual ~IDBFramePart() = default;
  // A TDBObjectFactory for a kind name, with its logon service, dictionary and
  // script executor.
  virtual TOwned<TDBObjectFactory> NewDBObjectFactory(const QString& kind) = 0;
  // The factory's GetDBType.
  virtual QString GetDBType(TDBObjectFactory& factory) = 0;
  // The connection settings object of the factory's logon service.
  virtual TDBLogonOption* GetLogonOption(TDBObjectFactory& factory) = 0;
  // The server version when the factory's connection is open; else empty.
  virtual QString GetOpenServerVersion(TDBObjectFactory& factory) = 0;
  // A TDBConvertObjectFactory, and its binding to a factory's connection.
  virtual TOwned<TDBConvertObjectFactory> NewDBConvertObjectFactory() = 0;
  virtual void BindToConnection(TDBConvertObjectFactory& convertFactory,
                                TDBObjectFactory& dbFactory) = 0;
};

class TDBFramePart : public IDBFramePart {
 public:
  TOwned<TDBObjectFactory> NewDBObjectFactory(const QString& kind) override;
  QString GetDBType(TDBObjectFactory& factory) override;
  TDBLogonOption* GetLogonOption(TDBObjectFactory& factory) override;
  // The version text when the factory's connection is open; else empty.
  QString GetOpenServerVersion(TDBObjectFactory& factory) override;
  TOwned<TDBConvertObjectFactory> NewDBConvertObjectFactory() override;
  void BindToConnection(TDBConvertObjectFactory& convertFactory,
                        TDBObjectFactory& dbFactory) override;
};
