#pragma once
// TConvertSessionViewConfiguration: one per wizard. Creates the eight
// top-level controllers of a session (source set, destination set, item map,
// field map, preview, rows select, execute, miscellaneous — owned, in this
// order), binds them to the session's models and to the wizard's UI package,
// and routes change notifications between them:
//   source set changed  → destination set takes the new source, item map
//                         rebuilds its items, field map reloads the source
//                         columns, preview refreshes its rows;
//   destination changed → item map reloads destination names, field map
//                         reloads the destination columns;
//   field map changed   → preview refreshes its columns.
// Load, save and validation run over a form mapper holding the same eight in
// the same order; saving and reloading sessions go through the save/load agent.
#include <QString>
#include <memory>
#include <vector>

#include "base/object.h"
#include "ui/framework/form_mapper.h"
#include "ui/framework/save_load_agent.h"

class TConvertSession;
class TConvertUIPackage;
class TDataConvertController;
class TSourceSetController;
class TDestSetController;
class TItemMapController;
class TFieldMapController;
class TPreviewController;
class TExecuteController;

class TConvertSessionViewConfiguration : public TObject {
 public:
  TConvertSessionViewConfiguration(TConvertSession& session, TConvertUIPackage& package);
  ~TConvertSessionViewConfiguration() override;

  void SaveSessionOptions();
  void LoadSession(const QString& fileName);
  bool SaveSession();
  bool CloseQuery();
  // Starts the conversion through the execute controller.
  bool Execute();
  void Stop();
  // Opens what the destination wrote.
  void ViewOutput();

  TSourceSetController& SourceSetController() const { return *FSourceSetController; }
  TDestSetController& DestSetController() const { return *FDestSetController; }
  TItemMapController& ItemMapController() const { return *FItemMapController; }
  TFieldMapController& FieldMapController() const { return *FFieldMapController; }
  TPreviewController& PreviewController() const { return *FPreviewController; }
  TDataConvertController& RowsSelectController() const { return *FRowsSelectController; }
  TExecuteController& ExecuteController() const { return *FExecuteController; }
  TDataConvertController& MiscController() const { return *FMiscController; }
  TConvertSessionFormMapper& FormMapper() { return FFormMapper; }
  TConvertSession& Session() const { return FSession; }

 private:
  void SourceSetChanged();
  void DestSetChanged();
  void FieldMapChanged();

  TConvertSession& FSession;
  TConvertUIPackage& FUIPackage;
  std::vector<std::unique_ptr<TDataConvertController>> FControllers;
  TConvertSessionFormMapper FFormMapper;
  TConvertSessionSaveLoadAgent FSaveLoadAgent;
  TSourceSetController* FSourceSetController = nullptr;
  TDestSetController* FDestSetController = nullptr;
  TItemMapController* FItemMapController = nullptr;
  TFieldMapController* FFieldMapController = nullptr;
  TPreviewController* FPreviewController = nullptr;
  TDataConvertController* FRowsSelectController = nullptr;
  TExecuteController* FExecuteController = nullptr;
  TDataConvertController* FMiscController = nullptr;
};
