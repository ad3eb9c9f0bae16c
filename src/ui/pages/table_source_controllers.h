#pragma once
// The table source page's packages, views and controllers:
//
//   TShowDataSourceController        (TShowDataSourceUIPackage: "grdData", optional)
//     TTableSourceController         (TTableSourceUIPackage), model TTableSourceOptions
//       TSourceSchemaController      (TSourceSchemaUIPackage), model TSourceSchemaOptions
//       TSourceTableController       (TSourceTableUIPackage), model TSourceTableOptions
//
// The show-data wrapper is made for a kind ("Table") and builds the controller
// and package registered for kind + "_Origin"; it shares the inner model and
// writes its ten-row sample into "grdData" (TSourceDataGridMapper) whenever
// the inner controller reports a change.
//
// Schema and table lists come from the dictionary of the source database
// object factory (global store); missing saved names show "Source DB Schema: "
// / "Source DB Table: " + the quoted name + " does not exist.".
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <memory>

#include "ui/framework/part_controllers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TDBDictionary;
class TSourceOptions;
class TTableSourceOptions;
class TSourceSchemaOptions;
class TSourceTableOptions;

// Writes a source model's columns and sample rows into a string grid.
class TSourceDataGridMapper {
 public:
  TSourceDataGridMapper(QTableWidget* grid, TSourceOptions* source)
      : FGrid(grid), FSource(source) {}
  void Map();

 private:
  QPointer<QTableWidget> FGrid;
  TSourceOptions* FSource;
};

// --- packages -------------------------------------------------------------------------

class TSourceSchemaUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  QLabel* lblSourceSchema = nullptr;
  QComboBox* cbbSourceSchema = nullptr;
  QCheckBox* chkShowViews = nullptr;
};

class TSourceTableUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  QLabel* lblSourceTable = nullptr;
  QComboBox* cbbSourceTable = nullptr;
  QPushButton* btnShowSourceTableData = nullptr;
};

class TTableSourceUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  TSourceSchemaUIPackage Schema;
  TSourceTableUIPackage Table;
};

class TShowDataSourceUIPackage : public TPartUIPackage {
 public:
  explicit TShowDataSourceUIPackage(const QString& originKind);
  ~TShowDataSourceUIPackage() override;
  void FindControls(QWidget* owner) override;
  TUIPackage& Inner() const { return *FInner; }
  QTableWidget* grdData = nullptr;

 private:
  std::unique_ptr<TUIPackage> FInner;
};

// --- views ----------------------------------------------------------------------------

class TSourceSchemaView : public TDataConvertView {
 public:
  explicit TSourceSchemaView(TSourceSchemaUIPackage& package);
  bool IsValid() override;
  void SelectSchema(const QString& name);
  QString GetSchema() const;
  bool GetShowViews() const;
  void SetShowViews(bool show);

 private:
  TSourceSchemaUIPackage& FPackage;
};

class TSourceTableView : public TDataConvertView {
 public:
  explicit TSourceTableView(TSourceTableUIPackage& package);
  bool IsValid() override;
  // Each refills the table list when the value differs from the one held.
  void SetSchema(const QString& schema);
  void SetShowViews(bool show);
  void SelectTable(const QString& name);
  QString GetTable() const;
  bool GetShowViews() const { return FShowViews; }
  void FillTables();

 private:
  TSourceTableUIPackage& FPackage;
  QString FSchema;
  bool FSchemaHeld = false;
  bool FShowViews = false;
};

// --- controllers ------------------------------------------------------------------------

class TSourceSchemaController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  TSourceSchemaOptions* SchemaOptions() const { return FSchemaOptions; }

 private:
  TSourceSchemaOptions* FSchemaOptions = nullptr;
};

class TSourceTableController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  // Passes the schema and the show-views flag of a schema model to the view.
  void SetSchemaOptions(TSourceSchemaOptions& schemaOptions);
  TSourceTableView* TableView() const { return static_cast<TSourceTableView*>(FView.get()); }

 private:
  TSourceTableOptions* FTableOptions = nullptr;
};

class TTableSourceController : public TSourceController {
 public:
  TTableSourceController();
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  TSourceSchemaController& SchemaController() { return FSchemaController; }
  TSourceTableController& TableController() { return FTableController; }

 private:
  void SchemaChanged();
  void TableChanged(QObject* sender);

  TTableSourceOptions* FTableSourceOptions = nullptr;
  TSourceSchemaController FSchemaController;
  TSourceTableController FTableController;
};

class TShowDataSourceController : public TSourceController {
 public:
  explicit TShowDataSourceController(const QString& originKind);
  ~TShowDataSourceController() override;
  void SetOptions(TDataConvertModel* model) override;
  void SetSetType(const QString& setType) override;
  void InitUIForSubControllers() override;
  TDataConvertController& Inner() const { return *FInner; }

 private:
  void InnerChanged(QObject* sender);

  std::unique_ptr<TDataConvertController> FInner;
  std::unique_ptr<TSourceDataGridMapper> FMapper;
};

// The dictionary of the logged-on source connection; null without one.
TDBDictionary* SourceDictionary();
