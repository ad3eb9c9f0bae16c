#pragma once
// The table list page of the table-set exports:
//
//   TSchemaChoiceController         (TSchemaChoiceUIPackage), model TSchemaChoiceOptions
//     TSourceSchemaController       (TSourceSchemaUIPackage), model TSourceSchemaOptions
//     TSourceItemsController        (TSourceItemsUIPackage: "grdTableList", else
//                                    "grdCollectionList"; "btnSelectAll",
//                                    "btnSelectNone"), model TSourceItemsOptions
//
// A new schema or "Show Views" refills the list with the schema's tables (and
// views), every row included — none for a set into one sheet (similar tables),
// where the user ticks the tables; a loaded session includes exactly the rows
// its selection names. The choice reaches the session when the page's Next
// commits it.
//
// Similar tables go under one heading row, so on Next every chosen table must
// have the columns of the first chosen one (grid order): the same count and,
// position by position, the same names (compared ignoring case). The first
// table that differs is refused with SimilarColumnsMessage and its row is
// made current.
#include <QStringList>

#include "ui/pages/table_source_controllers.h"

class TSchemaChoiceOptions;

// Empty when `columns` (of `table`) are those of `first` (`firstColumns`);
// else the refusal naming the table and its first differing column:
//   Similar tables must share their columns: "T" column N is "A" where "F" has "B".
//   Similar tables must share their columns: "T" has no column N where "F" has "B".
//   Similar tables must share their columns: "T" column N "A" is not in "F".
QString SimilarColumnsMessage(const QString& first, const QStringList& firstColumns,
                              const QString& table, const QStringList& columns);
class TSourceItemsOptions;

class TSourceItemsUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  QTableWidget* grdTableList = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
};

class TSchemaChoiceUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  TSourceSchemaUIPackage Schema;
  TSourceItemsUIPackage Items;
};

class TSourceItemsView : public TDataConvertView {
 public:
  explicit TSourceItemsView(TSourceItemsUIPackage& package);
  // "Please select items." when no row is included.
  bool IsValid() override;
  // One row per name, every row included.
  void FillItems(const QStringList& names);
  // A row is included exactly when its name is in the list (case-sensitive).
  void CheckItems(const QStringList& selected);
  // The included names, in grid order.
  QStringList GetCheckedItems() const;
  void SetAllIncluded(bool included);
  int RowCount() const;
  // Makes the named row current and shows the message (false).
  bool RefuseItem(const QString& name, const QString& message);

 private:
  TSourceItemsUIPackage& FPackage;
  Qt::SortOrder FSortOrder = Qt::DescendingOrder;
};

class TSourceItemsController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  void FillItems(const QStringList& names);
  TSourceItemsView* ItemsView() const { return static_cast<TSourceItemsView*>(FView.get()); }

 private:
  TSourceItemsOptions* FItemsOptions = nullptr;
};

class TSchemaChoiceController : public TSourceController {
 public:
  TSchemaChoiceController();
  void SetOptions(TDataConvertModel* model) override;
  // Fills the list from the loaded schema before the children load.
  void LoadOptions() override;
  void InitUIForSubControllers() override;
  // Similar tables: the chosen tables' columns agree.
  bool DoValidate() override;
  TSourceSchemaController& SchemaController() { return FSchemaController; }
  TSourceItemsController& ItemsController() { return FItemsController; }

 private:
  void SchemaChanged();
  void FillItems(const QStringList& names);

  TSchemaChoiceOptions* FChoiceOptions = nullptr;
  TSourceSchemaController FSchemaController;
  TSourceItemsController FItemsController;
};
