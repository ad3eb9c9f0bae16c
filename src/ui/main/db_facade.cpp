/*
 * Runs the logon of the application's source database through the factory held in TDBGlobalStore.
 * Logon logs off, then starts from the kind remembered in QSettings, switches the application to
 * that kind and shows its dialog. When a dialog ends without a logon, the kind requested from it
 * is taken and the loop tries that kind, for at most kMaxSwitches rounds. The remaining methods
 * ask the current factory's logon object, and each treats a missing factory as not connected.
 */
#include "ui/main/db_facade.h"

#include <QSettings>

#include "app/app_settings.h"
#include "app/db_convert_app.h"
#include "base/exception.h"
#include "batch/logon_batch_file_creator.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/io/db_kind_names.h"
#include "ui/logon/db_logon_form.h"

namespace {

// More kind switches than this in one logon mean something keeps choosing for the user.
constexpr int kMaxSwitches = 16;

}  // namespace

TDBObjectFactory* TDBFacade::Factory() const {
  return TDBGlobalStore::SourceDBObjectFactory;
}

QString TDBFacade::RememberedKind() {
  QSettings settings(TAppSettings::kOrganization, TAppSettings::kApplication);
  const QString kind = settings.value(kKindKey).toString();
  // A stored name that matches a known kind in any letter case gives the kind's own spelling, e.g.
  // "sqlite" gives the entry's name. An unknown or missing value gives kDefaultKind.
  for (const auto& entry : TLogonKinds::All())
    if (entry.first.compare(kind, Qt::CaseInsensitive) == 0) return entry.first;
  return kDefaultKind;
}

void TDBFacade::SwitchKind(const QString& kind) {
  TDBConvertApp& app = TDBConvertApp::GetInstance();
  app.SwitchSourceDBType(kind);
  // The batch-file creator, when there is one, takes the logon option of the newly switched kind.
  if (TLogonBatchFileCreator* creator = app.LogonBatchFileCreator())
    creator->SetSourceLogonOption(app.GetSourceLogonOption());
}

bool TDBFacade::Logon() {
  Logoff();
  QString kind = RememberedKind();
  for (int i = 0; i < kMaxSwitches; ++i) {
    SwitchKind(kind);
    TDBObjectFactory* factory = Factory();
    if (!factory) throw Exception(QStringLiteral("No database kind is available for a logon."));
    if (factory->GetLogon().LogonWithDialog()) {
      QSettings settings(TAppSettings::kOrganization, TAppSettings::kApplication);
      // Only a successful logon saves the kind, and it is saved in normalized form.
      settings.setValue(kKindKey, NormalizeDBKind(kind));
      return true;
    }
    // An empty requested kind ends the logon as failed; any other kind starts the next round.
    kind = TLogonKinds::TakeRequestedKind();
    if (kind.isEmpty()) return false;
  }
  // After kMaxSwitches rounds without a logon, the attempt gives up as failed.
  return false;
}

void TDBFacade::Logoff() {
  if (TDBObjectFactory* factory = Factory()) factory->GetLogon().Logoff();
}

bool TDBFacade::IsConnected() const {
  TDBObjectFactory* factory = Factory();
  return factory && factory->GetLogon().IsConnected();
}

QString TDBFacade::ConnectionDescription() const {
  TDBObjectFactory* factory = Factory();
  return factory ? factory->GetLogon().GetConnectionDescription() : QString();
}
