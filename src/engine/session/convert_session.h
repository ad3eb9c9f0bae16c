#pragma once
// A session of one convert type with its six option models, in this order: the
// convert type, the source set, the destination set, the item map, the rows
// selection and the miscellaneous options. The models share one section of the
// session file; saving writes them in order in one update of the file, loading
// reads and refreshes them in order.
//
// For a run, the executor asks for each item i: ConfigOne(i) (the item map
// configures the sets and the convert item is bound to the current models),
// then the row loop on ConvertItem(), then AfterConvertOne(i).
//
// The session owns its models and its convert item; the factory (not owned)
// makes the models and later sessions of the same type.
#include <QList>
#include <memory>
#include <vector>

#include "engine/session/convert_item.h"
#include "engine/session/task_session.h"

class TConvertSessionObjectFactory;
class TConvertTypeOptions;
class TDataConvertModel;
class TSourceSetOptions;
class TDestSetOptions;
class TItemMapOptions;
class TConvertRowsSelectOptions;
class TConvertMiscOptions;

class TConvertSession : public TTaskSession {
 public:
  TConvertSession(TConvertSessionObjectFactory& factory,
                  std::unique_ptr<TConvertTypeOptions> convertType);
  ~TConvertSession() override;

  // The backup and recent-list entry, then DumpToFile.
  void SaveToFile(const QString& fileName) override;
  // The recent-list entry, then every model's load and Refresh; an empty
  // convert type is taken from the file's extension.
  void LoadFromFile(const QString& fileName) override;
  // Sampling of the source (on by default) is for the wizard; a run without
  // windows turns it off before loading, so loading reads no rows and the
  // conversion runs the source's statement once (TSourceOptions::SetSampling).
  void SetSampling(bool value);
  bool SameAs(const TTaskSession& other) const override;
  void DumpToFile(const QString& fileName) override;
  bool IsBlank() const override;
  std::unique_ptr<TTaskSession> NewOfSameType() const override;
  // "From : " + source description + CRLF + "To : " + destination description.
  QString GetDefaultName() const override;

  int ItemCount() const;
  // Configures item `index` and binds the convert item; raises on bad configuration.
  void ConfigOne(int index);
  bool CanConvertItem() const;
  void AfterConvertOne(int index);
  // Every model's description at debug level on "Global".
  void LogModelDescriptions() const;
  QString GetItemSourceName() const;
  QString GetItemDestName() const;

  TConvertSessionObjectFactory& Factory() const { return FFactory; }
  TConvertTypeOptions& ConvertTypeOptions() const { return *FConvertTypeOptions; }
  TSourceSetOptions& SourceSet() const { return *FSourceSet; }
  TDestSetOptions& DestSet() const { return *FDestSet; }
  TItemMapOptions& ItemMap() const { return *FItemMap; }
  TConvertRowsSelectOptions& RowsSelect() const { return *FRowsSelect; }
  TConvertMiscOptions& Misc() const { return *FMisc; }
  TConvertItem& ConvertItem() { return FConvertItem; }
  const std::vector<std::unique_ptr<TDataConvertModel>>& Models() const { return FModels; }

 private:
  TConvertSessionObjectFactory& FFactory;
  std::vector<std::unique_ptr<TDataConvertModel>> FModels;
  TConvertTypeOptions* FConvertTypeOptions;
  TSourceSetOptions* FSourceSet;
  TDestSetOptions* FDestSet;
  TItemMapOptions* FItemMap;
  TConvertRowsSelectOptions* FRowsSelect;
  TConvertMiscOptions* FMisc;
  TConvertItem FConvertItem;
};
