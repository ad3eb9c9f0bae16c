#pragma once
// The database Parts as the application frame sees them (IDBFramePart):
// database object factories per kind, their settings and server version, and
// the convert object factories bound to their connections.
#include "app/app_parts.h"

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
