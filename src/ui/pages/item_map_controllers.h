#pragma once
// The Map page of the all-tables export:
//
//   TNToNItemMapController                 (TItemMapUIPackage: "grdTables",
//                                           "btnSelectAll", "btnSelectNone"),
//                                           model TNToNItemMapOptions
//     source column, for the source kind:  TTableItemMapSourceColumnController
//                                           (view TTableItemMapSourceColumnView)
//     destination column:                  TFileItemMapDestColumnController
//                                           (view TFileItemMapDestColumnView)
//     field configuration column:          TNullItemMapFiledsConfigColumnController
//
// The grid lists the tables chosen on the Open Source page, in that page's
// order. For tables into workbooks only "Source Item" shows; its "..." button
// opens the table's first rows. The package keeps the grid's column positions
// (TItemMapColumnConfig) for the per-table results of a run.
#include <QStringList>
#include <array>
#include <memory>

#include "ui/framework/convert_ui_package.h"
#include "ui/framework/part_controllers.h"

class QPushButton;
class QTableWidget;
class TItemMapSourceColumnOptions;
class TNToNItemMapOptions;
class TSourceSetOptions;

// Grid column positions of the item map.
struct TItemMapColumnConfig {
  int SourceName = 1;
  int DestName = 2;
  int Result = 4;
  int Rows = 5;
};

class TItemMapUIPackage : public TPartUIPackage, public IItemGridProvider {
 public:
  void FindControls(QWidget* owner) override;
  QWidget* ItemGrid() const override;
  // Source name, result, rows, destination name.
  std::array<int, 4> ItemGridColumns() const override;
  TItemMapColumnConfig& ColumnConfig() { return FColumnConfig; }

  QTableWidget* grdTables = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;

 private:
  TItemMapColumnConfig FColumnConfig;
};

// Grid columns of the item map page.
enum TItemMapColumn { kItemInclude, kItemSource, kItemDest, kItemFields, kItemResult, kItemRows };

// --- the source column ------------------------------------------------------------------------

class TItemMapSourceColumnView : public TDataConvertView {
 public:
  explicit TItemMapSourceColumnView(TItemMapUIPackage& package);
  // "please select items" when no row is included.
  bool IsValid() override;
  // One row per name, in order, every row included.
  void FillItems(const QStringList& names);
  // A row is included exactly when its name is listed (letter case ignored).
  void CheckItems(const QStringList& names);
  QStringList GetIncludedItems() const;
  void SetAllIncluded(bool included);
  int RowCount() const;
  // What the "..." button of a row does.
  void SetOnShowItem(std::function<void(const QString& name)> handler) {
    FOnShowItem = std::move(handler);
  }

 protected:
  TItemMapUIPackage& FPackage;

 private:
  std::function<void(const QString& name)> FOnShowItem;
};

// Tables into workbooks: no choice on this page, so "Include" and the two
// buttons are hidden.
class TTableItemMapSourceColumnView : public TItemMapSourceColumnView {
 public:
  explicit TTableItemMapSourceColumnView(TItemMapUIPackage& package);
};

class TItemMapSourceColumnController : public TDataConvertController {
 public:
  void SetOptions(TDataConvertModel* model) override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetSourceSet(TSourceSetOptions* sourceSet) { FSourceSet = sourceSet; }
  // Refills the grid with the chosen items of the source set.
  void SourceSetChanged();
  TItemMapSourceColumnView* SourceView() const {
    return static_cast<TItemMapSourceColumnView*>(FView.get());
  }

 protected:
  TItemMapSourceColumnOptions* FColumnOptions = nullptr;
  TSourceSetOptions* FSourceSet = nullptr;
};

class TTableItemMapSourceColumnController : public TItemMapSourceColumnController {
 public:
  void CreateView() override;
  // The modal "View Data" window on the table.
  static void ShowTable(const QString& table);
};

// --- the destination column --------------------------------------------------------------------

class TItemMapDestColumnView : public TDataConvertView {
 public:
  // Hiding "Destination Item" gives half its width to "Source Item" and to
  // "Fields"; hiding "Fields" then gives half its width to "Source Item" and
  // to "Result".
  TItemMapDestColumnView(TItemMapUIPackage& package, bool hideDestItem, bool hideFields);
  TItemMapColumnConfig Columns() const { return TItemMapColumnConfig{}; }

 protected:
  TItemMapUIPackage& FPackage;
};

class TFileItemMapDestColumnView : public TItemMapDestColumnView {
 public:
  using TItemMapDestColumnView::TItemMapDestColumnView;
};

class TFileItemMapDestColumnController : public TDataConvertController {
 public:
  TFileItemMapDestColumnController(bool hideDestItem, bool hideFields)
      : FHideDestItem(hideDestItem), FHideFields(hideFields) {}
  void CreateView() override;
  TItemMapDestColumnView* DestView() const {
    return static_cast<TItemMapDestColumnView*>(FView.get());
  }

 private:
  bool FHideDestItem;
  bool FHideFields;
};

class TNullItemMapFiledsConfigColumnController : public TDataConvertController {};

// --- the composite -----------------------------------------------------------------------------

class TNToNItemMapController : public TItemMapController {
 public:
  TNToNItemMapController();
  ~TNToNItemMapController() override;
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  void SourceSetChanged() override;
  // Shows the "Result" and "Rows" columns once a run has written them.
  void RefreshResult() override;
  QWidget* ItemGrid() const override;
  TItemMapSourceColumnController& SourceColumnController() const { return *FSourceColumn; }

 private:
  TNToNItemMapOptions* FItemMapOptions = nullptr;
  std::unique_ptr<TItemMapSourceColumnController> FSourceColumn;
  std::unique_ptr<TDataConvertController> FDestColumn;
  std::unique_ptr<TDataConvertController> FFieldsColumn;
};
