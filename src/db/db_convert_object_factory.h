#pragma once
// TDBConvertObjectFactory: makes the row sources of one database connection
// (the source factory of the application is bound to the source connection).
// NewReader gives a TUniDBReader bound to the connection, fetching the rows at a
// time that config.ini's read buffer says (50 when it lies outside 1..65535);
// only the kind "DB2" has a reader class of its own, found by name.
#include <QString>
#include <memory>

#include "base/object.h"

class TDBConnection;
class TDBReader;
class TDateFormatParser;

class TDBConvertObjectFactory : public TObject {
 public:
  TDBConnection* GetConnection() const { return FConnection; }
  void SetConnection(TDBConnection* connection) { FConnection = connection; }

  std::unique_ptr<TDBReader> NewReader() const;
  static std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& kind);

 private:
  TDBConnection* FConnection = nullptr;
};
