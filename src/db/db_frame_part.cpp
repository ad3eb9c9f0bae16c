/*
 * Implements the frame's database seam by forwarding to the database object factory: new factories
 * and convert factories are returned owned, while type, settings and server version are read from
 * a factory the caller passes in. The last method points a convert factory at a database factory's
 * connection.
 */
#include "db/db_frame_part.h"

#include "db/db_connection.h"
#include "db/db_convert_object_factory.h"
#include "db/db_logon.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/uni_db_dictionary.h"

TOwned<TDBObjectFactory> TDBFramePart::NewDBObjectFactory(const QString& kind) {
  return Owned(new TDBObjectFactory(kind));
}

QString TDBFramePart::GetDBType(TDBObjectFactory& factory) {
  return factory.GetDBType();
}

TDBLogonOption* TDBFramePart::GetLogonOption(TDBObjectFactory& factory) {
  return &factory.GetLogon().GetLogonOption();
}

// Empty when the connection is closed, or when the dictionary is not a TUniDBDictionary, the only
// kind whose version text is read here.
QString TDBFramePart::GetOpenServerVersion(TDBObjectFactory& factory) {
  if (!factory.GetConnection().IsConnected()) return QString();
  auto* dictionary = dynamic_cast<TUniDBDictionary*>(&factory.GetDictionary());
  return dictionary ? dictionary->GetServerVersionText() : QString();
}

TOwned<TDBConvertObjectFactory> TDBFramePart::NewDBConvertObjectFactory() {
  return Owned(new TDBConvertObjectFactory());
}

void TDBFramePart::BindToConnection(TDBConvertObjectFactory& convertFactory,
                                    TDBObjectFactory& dbFactory) {
  convertFactory.SetConnection(&dbFactory.GetConnection());
}
