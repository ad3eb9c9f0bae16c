/*
 * Builds and owns a convert session's option models, saves and loads them in one INI section,
 * compares sessions model by model, and binds the convert item for each item of a run. Each model
 * is stored in FModels in creation order, with a typed pointer kept alongside it. Saving, loading,
 * description logging and comparison all walk that vector, so the order set in the constructor is
 * the order on disk and in SameAs.
 */
#include "engine/session/convert_session.h"

#include <QFileInfo>

#include "base/ini_file.h"
#include "base/my_ini_file.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_set_options.h"
#include "engine/models/item_map_options.h"
#include "engine/models/source_set_options.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Moves the model into the vector and returns its raw pointer. The pointer stays valid while the
// session owns the vector, since moving a unique_ptr does not move the object it holds.
template <class T>
T* Keep(std::vector<std::unique_ptr<TDataConvertModel>>& models, std::unique_ptr<T> model) {
  T* kept = model.get();
  models.push_back(std::move(model));
  return kept;
}

}  // namespace

TConvertSession::TConvertSession(TConvertSessionObjectFactory& factory,
                                 std::unique_ptr<TConvertTypeOptions> convertType)
    : FFactory(factory) {
  // The convert type goes in first because the three factory calls that follow read it. The item
  // map is then linked to the source and destination sets.
  FConvertTypeOptions = Keep(FModels, std::move(convertType));
  FSourceSet = Keep(FModels, factory.NewSourceSetOptions(*FConvertTypeOptions));
  FDestSet = Keep(FModels, factory.NewDestSetOptions(*FConvertTypeOptions));
  FItemMap = Keep(FModels, factory.NewItemMapOptions(*FConvertTypeOptions));
  FItemMap->SetSourceSet(FSourceSet);
  FItemMap->SetDestSet(FDestSet);
  FRowsSelect = Keep(FModels, std::make_unique<TConvertRowsSelectOptions>());
  FMisc = Keep(FModels, std::make_unique<TConvertMiscOptions>());
}

TConvertSession::~TConvertSession() = default;

void TConvertSession::SaveToFile(const QString& fileName) {
  TTaskSession::SaveToFile(fileName);
  DumpToFile(fileName);
}

void TConvertSession::DumpToFile(const QString& fileName) {
  // Every model writes into the same TIniFile object, which is flushed once after the loop.
  TIniFile ini(fileName);
  const QString section = GetSection();
  for (const auto& model : FModels) model->SaveToIni(ini, section);
  ini.UpdateFile();
}

void TConvertSession::LoadFromFile(const QString& fileName) {
  TTaskSession::LoadFromFile(fileName);
  const TMyIniFile ini(fileName);
  const QString section = GetSection();
  for (const auto& model : FModels) {
    // Each model is refreshed right after its own load, before the next model loads.
    model->LoadFromIni(ini, section);
    model->Refresh();
  }
  // A file with no convert type takes one from its extension. For example, "a.b" passes ".b" to
  // the factory, and the kinds are filled from that type.
  if (FConvertTypeOptions->GetConvertType().isEmpty()) {
    FConvertTypeOptions->SetConvertType(
        FFactory.GetConvertTypeOfExt(QLatin1Char('.') + QFileInfo(fileName).suffix()));
    // The kinds belong to the convert type; a file without them still runs as one.
    FConvertTypeOptions->FillKindsFromConvertType();
  }
}

void TConvertSession::SetSampling(bool value) {
  FSourceSet->SourceOptions().SetSampling(value);
}

bool TConvertSession::SameAs(const TTaskSession& other) const {
  const auto* that = dynamic_cast<const TConvertSession*>(&other);
  // A session of another type, or one with a different model count, never matches. Otherwise the
  // models are compared pairwise by position.
  if (!that || FModels.size() != that->FModels.size()) return false;
  for (size_t i = 0; i < FModels.size(); ++i)
    if (!FModels[i]->SameAs(*that->FModels[i])) return false;
  return true;
}

bool TConvertSession::IsBlank() const {
  // A session is blank only when it has no file name and either no destination description or no
  // items.
  return FFileName.isEmpty() && (FDestSet->GetDestDescription().isEmpty() || ItemCount() == 0);
}

std::unique_ptr<TTaskSession> TConvertSession::NewOfSameType() const {
  return FFactory.NewSession(*FConvertTypeOptions);
}

QString TConvertSession::GetDefaultName() const {
  return QStringLiteral("From : ") + FSourceSet->GetSourceDescription() +
         QStringLiteral("\r\nTo : ") + FDestSet->GetDestDescription();
}

int TConvertSession::ItemCount() const {
  return FItemMap->ItemCount();
}

void TConvertSession::ConfigOne(int index) {
  FItemMap->ConfigOne(index);
  LogModelDescriptions();
  // The item counts as multi-item when the map has more than one item: 3 items bind with true, 1
  // with false.
  FConvertItem.Bind(&FSourceSet->SourceOptions(), &FDestSet->DestOptions(), FRowsSelect, FMisc,
                    ItemCount() > 1);
}

bool TConvertSession::CanConvertItem() const {
  return FDestSet->DestOptions().CanConvert();
}

void TConvertSession::AfterConvertOne(int index) {
  FItemMap->AfterConvertOne(index);
}

void TConvertSession::LogModelDescriptions() const {
  TLogger& logger = TLog::GetLogger();
  for (const auto& model : FModels) logger.Debug(model->GetDescription());
}

QString TConvertSession::GetItemSourceName() const {
  return FSourceSet->SourceOptions().GetSourceName();
}

QString TConvertSession::GetItemDestName() const {
  return FDestSet->DestOptions().GetDestName();
}
