#include "ui/pages/schema_choice_controllers.h"
#include "ui/pages/include_grid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "db/schema_choice_options.h"
#include "db/source_items_options.h"
#include "db/source_schema_options.h"

namespace {
constexpr int kIncludeColumn = 0;
constexpr int kNameColumn = 1;
}  // namespace

// --- packages --------------------------------------------------------------------------------

void TSourceItemsUIPackage::FindControls(QWidget* owner) {
  const QString gridName = FindComponent(owner, QStringLiteral("grdTableList"))
                               ? QStringLiteral("grdTableList")
                               : QStringLiteral("grdCollectionList");
  grdTableList = FindControl<QTableWidget>(owner, gridName);
  btnSelectAll = FindControl<QPushButton>(owner, QStringLiteral("btnSelectAll"));
  btnSelectNone = FindControl<QPushButton>(owner, QStringLiteral("btnSelectNone"));
}

void TSchemaChoiceUIPackage::FindControls(QWidget* owner) {
  Schema.FindControls(owner);
  Items.FindControls(owner);
}

// --- items view and controller ------------------------------------------------------------------

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage& package) : FPackage(package) {
  QTableWidget* grid = FPackage.grdTableList;
  grid->horizontalHeader()->setSectionsClickable(true);
  // Sorted by name on a click of its heading, each click the other way round.
  QObject::connect(
      grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [this](int section) {
        if (section != kNameColumn) return;
        FSortOrder = FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        FPackage.grdTableList->horizontalHeader()->setSortIndicatorShown(true);
        FPackage.grdTableList->horizontalHeader()->setSortIndicator(kNameColumn, FSortOrder);
        FPackage.grdTableList->sortItems(kNameColumn, FSortOrder);
      });
  // Select All / Select None tell nobody: the choice is taken on Next.
  QObject::connect(FPackage.btnSelectAll, &QPushButton::clicked, grid,
                   [this] { SetAllIncluded(true); });
  QObject::connect(FPackage.btnSelectNone, &QPushButton::clicked, grid,
                   [this] { SetAllIncluded(false); });
}

int TSourceItemsView::RowCount() const {
  return FPackage.grdTableList->rowCount();
}

void TSourceItemsView::FillItems(const QStringList& names) {
  QTableWidget* grid = FPackage.grdTableList;
  grid->clearContents();
  grid->setRowCount(int(names.size()));
  for (int row = 0; row < names.size(); ++row) {
    grid->setItem(row, kIncludeColumn, NewIncludeItem());
    auto* name = new QTableWidgetItem(names.at(row));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, kNameColumn, name);
  }
  grid->horizontalHeader()->setSortIndicatorShown(false);
}

void TSourceItemsView::CheckItems(const QStringList& selected) {
  CheckIncludedNames(FPackage.grdTableList, kIncludeColumn, kNameColumn, selected,
                     Qt::CaseSensitive);
}

QStringList TSourceItemsView::GetCheckedItems() const {
  return IncludedNames(FPackage.grdTableList, kIncludeColumn, kNameColumn);
}

void TSourceItemsView::SetAllIncluded(bool included) {
  ::SetAllIncluded(FPackage.grdTableList, kIncludeColumn, included);
}

bool TSourceItemsView::IsValid() {
  if (GetCheckedItems().isEmpty())
    return Refuse(FPackage.grdTableList, QStringLiteral("Please select items."));
  return true;
}

void TSourceItemsController::CreateView() {
  FView = std::make_unique<TSourceItemsView>(
      CheckedDowncast<TSourceItemsUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TSourceItemsController::SetOptions(TDataConvertModel* model) {
  FItemsOptions = &CheckedDowncast<TSourceItemsOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TSourceItemsController::FillItems(const QStringList& names) {
  if (ItemsView()) ItemsView()->FillItems(names);
}

void TSourceItemsController::LoadOptions() {
  if (!ItemsView() || !FItemsOptions) return;
  auto off = EventsOff();
  ItemsView()->CheckItems(FItemsOptions->FItems);
}

void TSourceItemsController::SaveOptions() {
  if (!ItemsView() || !FItemsOptions) return;
  FItemsOptions->FItems = ItemsView()->GetCheckedItems();
}

// --- the schema choice composite -------------------------------------------------------------

TSchemaChoiceController::TSchemaChoiceController() {
  FSubControllers = {&FSchemaController, &FItemsController};
  FSchemaController.SetOnChange([this](QObject*) { SchemaChanged(); });
}

void TSchemaChoiceController::SetOptions(TDataConvertModel* model) {
  FChoiceOptions =
      &CheckedDowncast<TSchemaChoiceOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceController::SetOptions(model);
  FSchemaController.SetOptions(&FChoiceOptions->SchemaOptions());
  FItemsController.SetOptions(&FChoiceOptions->ItemsOptions());
  if (FItemsController.ItemsView())
    FItemsController.FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

void TSchemaChoiceController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TSchemaChoiceUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FSchemaController.InitUI(&package.Schema);
  FItemsController.InitUI(&package.Items);
  if (FChoiceOptions) FItemsController.FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

void TSchemaChoiceController::LoadOptions() {
  if (FChoiceOptions) FItemsController.FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

void TSchemaChoiceController::SchemaChanged() {
  if (!FChoiceOptions) return;
  TSourceSchemaOptions& schema = FChoiceOptions->SchemaOptions();
  schema.RefreshTableList();
  FItemsController.FillItems(schema.GetTableList());
}
