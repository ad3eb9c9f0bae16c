/*
 * Drives the Map page's table grid. TNToNItemMapController takes three column controllers from the
 * session object factory, picking the source column by the current convert type's source type. It
 * hands each controller its part of TNToNItemMapOptions, and all three share one
 * TItemMapUIPackage. The source column fills the grid from the source set or from the saved names
 * and writes the ticked names back. The destination column only hides grid columns and re-widens
 * the others. RefreshResult shows the Result and Rows columns once any row has result text.
 */
#include "ui/pages/item_map_controllers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "base/exception.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/item_map_source_column_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/user_dialogs.h"
#include "ui/pages/include_grid.h"
#include "ui/sql/view_data_form.h"

namespace {

// A text cell with a small "..." button at its right edge; a click on the
// button calls the handler with the cell's row.
class TEllipsisDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the grid, so Qt deletes it along with the grid.
  TEllipsisDelegate(QObject* parent, std::function<void(int row)> onClick)
      : QStyledItemDelegate(parent), FOnClick(std::move(onClick)) {}

  // The button is 22 pixels wide, or half the cell when that is narrower. A 100-wide cell spanning
  // x 0..99 gets a button from x 78 that is 21 wide, inset one pixel at the top and bottom. A
  // 30-wide cell gets a 15-pixel button.
  static QRect ButtonRect(const QRect& cell) {
    const int width = qMin(22, cell.width() / 2);
    return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem text = option;
    // The text is clipped to end one pixel left of the button, so it is never drawn underneath it.
    text.rect.setRight(ButtonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    // The application style is used when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    // Only a left-button release inside the button rect runs the handler. Returning true consumes
    // that event so the base class does not also act on it. Every other event goes to the default
    // handling.
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton &&
          ButtonRect(option.rect).contains(mouse->position().toPoint())) {
        FOnClick(index.row());
        return true;
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

 private:
  std::function<void(int row)> FOnClick;
};

// Without ItemIsEditable, double-clicking the cell opens no editor.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// --- package -----------------------------------------------------------------------------------

void TItemMapUIPackage::FindControls(QWidget* owner) {
  // These object names match the ones AddSelectButtons gives the two buttons.
  grdTables = FindControl<QTableWidget>(owner, QStringLiteral("grdTables"));
  btnSelectAll = FindControl<QPushButton>(owner, QStringLiteral("btnSelectAll"));
  btnSelectNone = FindControl<QPushButton>(owner, QStringLiteral("btnSelectNone"));
}

QWidget* TItemMapUIPackage::ItemGrid() const {
  return grdTables;
}

// FColumnConfig is read at call time, so the result reflects what InitUIForSubControllers copied
// in. With the defaults it is 1, 4, 5, 2.
std::array<int, 4> TItemMapUIPackage::ItemGridColumns() const {
  return {FColumnConfig.SourceName, FColumnConfig.Result, FColumnConfig.Rows,
          FColumnConfig.DestName};
}

// --- source column view ------------------------------------------------------------------------

TItemMapSourceColumnView::TItemMapSourceColumnView(TItemMapUIPackage& package) : FPackage(package) {
  QTableWidget* grid = FPackage.grdTables;
  // The lambda looks up the cell and FOnShowItem at click time, so a handler set after
  // construction, as CreateView does, is the one used. A missing cell or an unset handler makes
  // the click do nothing.
  grid->setItemDelegateForColumn(kItemSource, new TEllipsisDelegate(grid, [this](int row) {
                                   const QTableWidgetItem* item =
                                       FPackage.grdTables->item(row, kItemSource);
                                   if (item && FOnShowItem) FOnShowItem(item->text());
                                 }));
  // Using the grid as the context object ends these connections when the grid is destroyed.
  QObject::connect(FPackage.btnSelectAll, &QPushButton::clicked, grid,
                   [this] { SetAllIncluded(true); });
  QObject::connect(FPackage.btnSelectNone, &QPushButton::clicked, grid,
                   [this] { SetAllIncluded(false); });
}

int TItemMapSourceColumnView::RowCount() const {
  return FPackage.grdTables->rowCount();
}

void TItemMapSourceColumnView::FillItems(const QStringList& names) {
  QTableWidget* grid = FPackage.grdTables;
  // clearContents deletes the old items but keeps the row count, and setRowCount then resizes the
  // grid to the new list. An empty list leaves no rows.
  grid->clearContents();
  grid->setRowCount(int(names.size()));
  for (int row = 0; row < names.size(); ++row) {
    grid->setItem(row, kItemInclude, NewIncludeItem());
    grid->setItem(row, kItemSource, ReadOnlyItem(names.at(row)));
    // Every remaining column gets an empty read-only cell, so each cell exists and Include is the
    // only checkable one.
    for (int column : {int(kItemDest), int(kItemFields), int(kItemResult), int(kItemRows)})
      grid->setItem(row, column, ReadOnlyItem(QString()));
  }
}

void TItemMapSourceColumnView::CheckItems(const QStringList& names) {
  CheckIncludedNames(FPackage.grdTables, kItemInclude, kItemSource, names, Qt::CaseInsensitive);
}

QStringList TItemMapSourceColumnView::GetIncludedItems() const {
  return IncludedNames(FPackage.grdTables, kItemInclude, kItemSource);
}

void TItemMapSourceColumnView::SetAllIncluded(bool included) {
  ::SetAllIncluded(FPackage.grdTables, kItemInclude, included);
}

bool TItemMapSourceColumnView::IsValid() {
  // The list is empty when every row is unticked or the grid has no rows.
  if (GetIncludedItems().isEmpty())
    return Refuse(FPackage.grdTables, QStringLiteral("please select items"));
  return true;
}

TTableItemMapSourceColumnView::TTableItemMapSourceColumnView(TItemMapUIPackage& package)
    : TItemMapSourceColumnView(package) {
  // FillItems still ticks every Include cell. With the column hidden, every filled row counts as
  // included unless CheckItems unticks it.
  FPackage.grdTables->setColumnHidden(kItemInclude, true);
  FPackage.btnSelectAll->hide();
  FPackage.btnSelectNone->hide();
}

// --- source column controllers -------------------------------------------------------------------

void TItemMapSourceColumnController::SetOptions(TDataConvertModel* model) {
  // LoadOptions and SaveOptions return early until this typed pointer is set.
  FColumnOptions =
      &CheckedDowncast<TItemMapSourceColumnOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TItemMapSourceColumnController::SourceSetChanged() {
  // A source set of any other kind leaves the grid as it is.
  auto* sourceSet = dynamic_cast<TNItemSourceSetOptions*>(FSourceSet);
  if (SourceView() && sourceSet) SourceView()->FillItems(sourceSet->GetItems());
}

void TItemMapSourceColumnController::LoadOptions() {
  if (!SourceView() || !FColumnOptions) return;
  // The guard lives until the function returns, so it covers the fill or check below.
  auto off = EventsOff();
  const QStringList names = FColumnOptions->GetSelectedNames();
  // An empty grid is filled from the saved names. Otherwise the existing rows are only re-ticked:
  // with rows a, b, c and saved names "B", only b stays ticked.
  if (SourceView()->RowCount() == 0)
    SourceView()->FillItems(names);
  else
    SourceView()->CheckItems(names);
}

void TItemMapSourceColumnController::SaveOptions() {
  if (!SourceView() || !FColumnOptions) return;
  // Only the ticked names are saved, in grid order.
  FColumnOptions->SetItemNames(SourceView()->GetIncludedItems());
}

void TTableItemMapSourceColumnController::CreateView() {
  auto view = std::make_unique<TTableItemMapSourceColumnView>(
      CheckedDowncast<TItemMapUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
  // The handler captures nothing, because ShowTable is static.
  view->SetOnShowItem([](const QString& table) { ShowTable(table); });
  FView = std::move(view);
}

void TTableItemMapSourceColumnController::ShowTable(const QString& table) {
  // An exception is thrown when there is no source factory or it is not connected, before any
  // window opens.
  TDBObjectFactory* factory = TDBGlobalStore::SourceDBObjectFactory;
  if (!factory || !factory->GetLogon().IsConnected())
    throw Exception(QStringLiteral("Not connected to a database"));
  TViewDataForm::ShowTableData(*factory, QString(), table, QApplication::activeWindow());
}

// --- destination column --------------------------------------------------------------------------

TItemMapDestColumnView::TItemMapDestColumnView(TItemMapUIPackage& package, bool hideDestItem,
                                               bool hideFields)
    : FPackage(package) {
  QTableWidget* grid = FPackage.grdTables;
  const auto widen = [grid](int column, int by) {
    grid->setColumnWidth(column, grid->columnWidth(column) + by);
  };
  // The hidden-column check keeps a second view on the same grid from widening the columns again.
  // A Destination Item column 120 wide gives 60 to Source Item and 60 to Fields.
  if (hideDestItem && !grid->isColumnHidden(kItemDest)) {
    const int half = grid->columnWidth(kItemDest) / 2;
    grid->setColumnHidden(kItemDest, true);
    widen(kItemSource, half);
    widen(kItemFields, half);
  }
  if (hideFields && !grid->isColumnHidden(kItemFields)) {
    // Half is taken after the step above, so Fields at 100 widened to 160 gives 80 to Source Item
    // and 80 to Result.
    const int half = grid->columnWidth(kItemFields) / 2;
    grid->setColumnHidden(kItemFields, true);
    widen(kItemSource, half);
    widen(kItemResult, half);
  }
}

void TFileItemMapDestColumnController::CreateView() {
  FView = std::make_unique<TFileItemMapDestColumnView>(
      CheckedDowncast<TItemMapUIPackage>(FUIPackage, QStringLiteral("TUIPackage")), FHideDestItem,
      FHideFields);
}

// --- the composite
// --------------------------------------------------------------------------------

TNToNItemMapController::TNToNItemMapController() {
  const TConvertTypeOptions* convertType = TConvertGlobalStore::ConvertType;
  // The check comes before any column controller is created, so a missing convert type builds
  // nothing.
  if (!convertType) throw Exception(QStringLiteral("The item map needs the current convert type"));
  TConvertSessionObjectFactory& factory = UISessionObjectFactory();
  FSourceColumn = TakeAs<TItemMapSourceColumnController>(
      factory.NewItemMapSourceColumnController(convertType->GetSourceType()),
      QStringLiteral("TObject"));
  FDestColumn = TakeAs<TDataConvertController>(factory.NewItemMapDestColumnController(),
                                               QStringLiteral("TObject"));
  FFieldsColumn = TakeAs<TDataConvertController>(factory.NewItemMapFieldsConfigColumnController(),
                                                 QStringLiteral("TObject"));
  AddSubController(FSourceColumn.get());
  AddSubController(FDestColumn.get());
  AddSubController(FFieldsColumn.get());
}

TNToNItemMapController::~TNToNItemMapController() = default;

void TNToNItemMapController::SetOptions(TDataConvertModel* model) {
  FItemMapOptions =
      &CheckedDowncast<TNToNItemMapOptions>(model, QStringLiteral("TDataConvertModel"));
  TItemMapController::SetOptions(model);
  // Each column gets its own sub-object of the options; the fields column gets none here.
  FSourceColumn->SetOptions(&FItemMapOptions->SourceColumns());
  // The source set is handed over so that SourceSetChanged can refill the grid from it later.
  FSourceColumn->SetSourceSet(FItemMapOptions->GetSourceSet());
  FDestColumn->SetOptions(&FItemMapOptions->DestColumns());
}

void TNToNItemMapController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TItemMapUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FSourceColumn->InitUI(&package);
  FDestColumn->InitUI(&package);
  FFieldsColumn->InitUI(&package);
  // Only a file destination column with a view replaces the package's column positions. Columns()
  // returns the defaults, so ItemGridColumns then yields 1, 4, 5, 2.
  if (auto* dest = dynamic_cast<TFileItemMapDestColumnController*>(FDestColumn.get());
      dest && dest->DestView())
    package.ColumnConfig() = dest->DestView()->Columns();
}

void TNToNItemMapController::SourceSetChanged() {
  FSourceColumn->SourceSetChanged();
}

void TNToNItemMapController::RefreshResult() {
  auto* package = dynamic_cast<TItemMapUIPackage*>(FUIPackage);
  if (!package || !package->grdTables) return;
  QTableWidget* grid = package->grdTables;
  const TItemMapColumnConfig& columns = package->ColumnConfig();
  bool written = false;
  // The scan stops at the first row whose Result cell has text.
  for (int row = 0; row < grid->rowCount() && !written; ++row)
    if (const QTableWidgetItem* item = grid->item(row, columns.Result))
      written = !item->text().isEmpty();
  // Both columns stay hidden while no row has result text, for example before any run.
  grid->setColumnHidden(columns.Result, !written);
  grid->setColumnHidden(columns.Rows, !written);
}

QWidget* TNToNItemMapController::ItemGrid() const {
  auto* package = dynamic_cast<TItemMapUIPackage*>(FUIPackage);
  // A null result means the package is not an item-map package.
  return package ? package->grdTables : nullptr;
}
