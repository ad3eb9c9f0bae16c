/*
 * Wires the table list page of the table-set exports. The packages find the grid and its two
 * buttons by object name. TSourceItemsView keeps the Include boxes and the sort by name.
 * TSourceItemsController copies the ticked names to and from TSourceItemsOptions.
 * TSchemaChoiceController joins a schema controller and an items controller over the two parts of
 * one TSchemaChoiceOptions: a schema change refreshes the table list and refills the grid. For a
 * set into one sheet (N-to-1), the ticked tables' columns are checked against the first ticked
 * table through the source factory's dictionary.
 */
#include "ui/pages/schema_choice_controllers.h"
#include "ui/pages/include_grid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "db/schema_choice_options.h"
#include "db/source_items_options.h"
#include "db/source_schema_options.h"
#include "engine/models/n_item_source_set_options.h"

namespace {
// Column 0 holds the Include check box and column 1 the name. The sort handler, FillItems and the
// include-grid helpers all address the grid through these two indexes.
constexpr int kIncludeColumn = 0;
constexpr int kNameColumn = 1;
}  // namespace

// --- packages --------------------------------------------------------------------------------

void TSourceItemsUIPackage::FindControls(QWidget* owner) {
  // grdTableList is looked for first, so one package serves pages that use either grid name; when
  // it is absent, grdCollectionList is used.
  const QString gridName = FindComponent(owner, QStringLiteral("grdTableList"))
                               ? QStringLiteral("grdTableList")
                               : QStringLiteral("grdCollectionList");
  grdTableList = FindControl<QTableWidget>(owner, gridName);
  btnSelectAll = FindControl<QPushButton>(owner, QStringLiteral("btnSelectAll"));
  btnSelectNone = FindControl<QPushButton>(owner, QStringLiteral("btnSelectNone"));
}

// Both parts look up their controls under the same owner widget.
void TSchemaChoiceUIPackage::FindControls(QWidget* owner) {
  Schema.FindControls(owner);
  Items.FindControls(owner);
}

// --- items view and controller ------------------------------------------------------------------

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage& package) : FPackage(package) {
  QTableWidget* grid = FPackage.grdTableList;
  // Without clickable sections the header emits no sectionClicked, and the sort below would never
  // run.
  grid->horizontalHeader()->setSectionsClickable(true);
  // Sorted by name on a click of its heading, each click the other way round.
  QObject::connect(
      grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [this](int section) {
        if (section != kNameColumn) return;
        // FSortOrder starts at Descending, so the first click on the name heading sorts ascending,
        // the second descending, and so on.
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

// Old cells are cleared, then each name gets a fresh Include item and a read-only name cell in the
// given order. The sort indicator is hidden, but FSortOrder is kept, so the next click flips from
// the last order used.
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

// Each row whose name equals `name` is made current in turn, so with duplicate names the last one
// stays current. With no match the current cell is left as it was. The result is whatever Refuse
// returns.
bool TSourceItemsView::RefuseItem(const QString& name, const QString& message) {
  QTableWidget* grid = FPackage.grdTableList;
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, kNameColumn) && grid->item(row, kNameColumn)->text() == name)
      grid->setCurrentCell(row, kNameColumn);
  return Refuse(grid, message);
}

// The check reads the ticked names afresh from the grid on each call.
bool TSourceItemsView::IsValid() {
  if (GetCheckedItems().isEmpty())
    return Refuse(FPackage.grdTableList, QStringLiteral("Please select items."));
  return true;
}

void TSourceItemsController::CreateView() {
  FView = std::make_unique<TSourceItemsView>(
      CheckedDowncast<TSourceItemsUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

// The typed pointer is kept for LoadOptions and SaveOptions; the base class receives the same
// model.
void TSourceItemsController::SetOptions(TDataConvertModel* model) {
  FItemsOptions = &CheckedDowncast<TSourceItemsOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TSourceItemsController::FillItems(const QStringList& names) {
  if (ItemsView()) ItemsView()->FillItems(names);
}

// Events are held off by `off` for the rest of the method, so ticking the saved names reports no
// change.
void TSourceItemsController::LoadOptions() {
  if (!ItemsView() || !FItemsOptions) return;
  auto off = EventsOff();
  ItemsView()->CheckItems(FItemsOptions->FItems);
}

// The saved list is replaced by the ticked names in grid order; an empty grid saves an empty list.
void TSourceItemsController::SaveOptions() {
  if (!ItemsView() || !FItemsOptions) return;
  FItemsOptions->FItems = ItemsView()->GetCheckedItems();
}

// --- the schema choice composite -------------------------------------------------------------

TSchemaChoiceController::TSchemaChoiceController() {
  // The schema controller's change is routed to SchemaChanged, which refills the items grid.
  FSubControllers = {&FSchemaController, &FItemsController};
  FSchemaController.SetOnChange([this](QObject*) { SchemaChanged(); });
}

void TSchemaChoiceController::SetOptions(TDataConvertModel* model) {
  FChoiceOptions =
      &CheckedDowncast<TSchemaChoiceOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceController::SetOptions(model);
  FSchemaController.SetOptions(&FChoiceOptions->SchemaOptions());
  FItemsController.SetOptions(&FChoiceOptions->ItemsOptions());
  if (FItemsController.ItemsView()) FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

void TSchemaChoiceController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TSchemaChoiceUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FSchemaController.InitUI(&package.Schema);
  FItemsController.InitUI(&package.Items);
  if (FChoiceOptions) FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

void TSchemaChoiceController::LoadOptions() {
  if (FChoiceOptions) FillItems(FChoiceOptions->SchemaOptions().GetTableList());
}

// The options refresh their table list before it is read, so the grid shows the tables of the
// newly chosen schema.
void TSchemaChoiceController::SchemaChanged() {
  if (!FChoiceOptions) return;
  TSourceSchemaOptions& schema = FChoiceOptions->SchemaOptions();
  schema.RefreshTableList();
  FillItems(schema.GetTableList());
}

void TSchemaChoiceController::FillItems(const QStringList& names) {
  FItemsController.FillItems(names);
  // Similar tables are ticked by the user, one by one.
  if (SetType() == TNItemSourceSetOptions::kSetTypeNTo1 && FItemsController.ItemsView())
    FItemsController.ItemsView()->SetAllIncluded(false);
}

// Only an N-to-1 set with a view, a model, a factory and at least two ticked tables is checked;
// anything else passes. Example: with A, B and C ticked, B and then C are compared with A. If B
// differs, B's row is refused and C is not read.
bool TSchemaChoiceController::DoValidate() {
  TSourceItemsView* view = FItemsController.ItemsView();
  if (SetType() != TNItemSourceSetOptions::kSetTypeNTo1 || !view || !FChoiceOptions) return true;
  const QStringList tables = view->GetCheckedItems();
  TDBObjectFactory* factory = FChoiceOptions->SchemaOptions().GetFactory();
  if (tables.size() < 2 || !factory) return true;
  TDBDictionary& dictionary = factory->GetDictionary();
  const QString schema = FChoiceOptions->SchemaOptions().GetSchema();
  // The first table's columns are read once and reused for every comparison.
  const QStringList firstColumns = dictionary.GetDBFieldTypes(schema, tables.first()).Names();
  for (int i = 1; i < tables.size(); ++i) {
    const QString message =
        SimilarColumnsMessage(tables.first(), firstColumns, tables.at(i),
                              dictionary.GetDBFieldTypes(schema, tables.at(i)).Names());
    if (!message.isEmpty()) return view->RefuseItem(tables.at(i), message);
  }
  return true;
}

// Walks the positions up to the longer list and stops at the first mismatch. A mismatch is a
// column missing from `table`, an extra column in `table`, or a name that differs ignoring case.
// Example: first (ID, NAME) against (id, Name, AGE): positions 1 and 2 match, and position 3
// exists only in `table`, giving column 3 "AGE" is not in the first table. Equal lists give an
// empty string.
QString SimilarColumnsMessage(const QString& first, const QStringList& firstColumns,
                              const QString& table, const QStringList& columns) {
  const auto quoted = [](const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
  };
  const QString lead = QStringLiteral("Similar tables must share their columns: ") + quoted(table);
  for (int i = 0; i < std::max(firstColumns.size(), columns.size()); ++i) {
    const QString number = QString::number(i + 1);
    if (i >= columns.size())
      return lead + QStringLiteral(" has no column ") + number + QStringLiteral(" where ") +
             quoted(first) + QStringLiteral(" has ") + quoted(firstColumns.at(i)) +
             QLatin1Char('.');
    if (i >= firstColumns.size())
      return lead + QStringLiteral(" column ") + number + QLatin1Char(' ') + quoted(columns.at(i)) +
             QStringLiteral(" is not in ") + quoted(first) + QLatin1Char('.');
    if (columns.at(i).compare(firstColumns.at(i), Qt::CaseInsensitive) != 0)
      return lead + QStringLiteral(" column ") + number + QStringLiteral(" is ") +
             quoted(columns.at(i)) + QStringLiteral(" where ") + quoted(first) +
             QStringLiteral(" has ") + quoted(firstColumns.at(i)) + QLatin1Char('.');
  }
  return QString();
}
