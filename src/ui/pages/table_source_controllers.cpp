/*
 * Controllers and views for the single-table source pages, and the schema part shared with the
 * table list pages. The packages find widgets by object name, the views bind combo and check box
 * changes to DoChange, and the controllers copy view values to and from typed options.
 * TTableSourceController links the schema to the table: a schema change refreshes the table list
 * and pushes the schema and Show Views into the table view, which refills its combo. A table
 * change resets the item name and column selection, then passes the change on.
 * TShowDataSourceController wraps a factory-made source controller and draws its sample rows into
 * a grid after each change.
 */
#include "ui/pages/table_source_controllers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "db/db_dictionary.h"
#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/source_schema_options.h"
#include "db/source_table_options.h"
#include "db/table_source_options.h"
#include "engine/factory/convert_session_object_factory.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/framework/user_dialogs.h"

namespace {

// Event names handed to BindEvent for combo changes and check box clicks.
const QString kOnChange = QStringLiteral("OnChange");
const QString kOnClick = QStringLiteral("OnClick");
// Sample columns wider than this many pixels are cut back to it in Map.
constexpr int kMaxSampleColumnWidth = 200;

QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// Returns null when there is no source factory or it is not connected; the views then leave their
// lists unfilled.
TDBDictionary* SourceDictionary() {
  TDBObjectFactory* factory = TDBGlobalStore::SourceDBObjectFactory;
  if (!factory || !factory->GetLogon().IsConnected()) return nullptr;
  return &factory->GetDictionary();
}

// --- sample grid -------------------------------------------------------------------------

void TSourceDataGridMapper::Map() {
  // Row 0 and column 0 are headings, drawn bold on the button colour. An empty column or row list
  // still leaves a 2 by 2 grid. Each column starts at the font's point size times its heading
  // length and grows to fit its longest sample, but once it is past 200 the next sample cuts it to
  // 200. Example: at size 9, "NAME" gives 36; a 30-character value makes it 270, and the following
  // row's value sets 200.
  if (!FGrid || !FSource) return;
  const QStringList& columns = FSource->GetColumnNames();
  const QList<QStringList>& rows = FSource->GetSampleRows();
  FGrid->clear();
  // The extra column holds the record numbers.
  FGrid->setColumnCount(columns.isEmpty() ? 2 : int(columns.size()) + 1);
  FGrid->setRowCount(rows.isEmpty() ? 2 : int(rows.size()) + 1);
  const int fontSize = QFontInfo(FGrid->font()).pointSize();
  QFont fixedFont = FGrid->font();
  fixedFont.setBold(true);
  const QBrush fixedBrush = FGrid->palette().button();
  const auto fixed = [&](int row, int column, const QString& text) {
    QTableWidgetItem* item = ReadOnlyItem(text);
    item->setFont(fixedFont);
    item->setBackground(fixedBrush);
    FGrid->setItem(row, column, item);
  };
  // The record numbers are not data: a copy of the grid leaves them out.
  const auto number = [&](int row, const QString& text) {
    fixed(row, 0, text);
    FGrid->item(row, 0)->setFlags(Qt::ItemIsEnabled);
  };
  number(0, QString());
  // Every row first gets a blank number cell, so the placeholder row of an empty sample has one
  // too; sample rows are numbered below.
  for (int r = 1; r < FGrid->rowCount(); ++r) number(r, QString());
  for (int i = 0; i < columns.size(); ++i) {
    fixed(0, i + 1, columns.at(i));
    if (!columns.at(i).isEmpty())
      FGrid->setColumnWidth(i + 1, fontSize * int(columns.at(i).size()));
  }
  for (int r = 0; r < rows.size(); ++r) {
    number(r + 1, QString::number(r + 1));
    const QStringList& row = rows.at(r);
    // Values beyond the column count are dropped.
    for (int c = 0; c < row.size() && c < columns.size(); ++c) {
      FGrid->setItem(r + 1, c + 1, ReadOnlyItem(row.at(c)));
      const int width = FGrid->columnWidth(c + 1);
      if (width <= kMaxSampleColumnWidth)
        FGrid->setColumnWidth(c + 1, std::max(width, fontSize * int(row.at(c).size())));
      else
        FGrid->setColumnWidth(c + 1, kMaxSampleColumnWidth);
    }
  }
  // The number column gets a fixed 32 pixels, set after all the sizing above.
  FGrid->setColumnWidth(0, 32);
}

// --- packages ------------------------------------------------------------------------------

void TSourceSchemaUIPackage::FindControls(QWidget* owner) {
  lblSourceSchema = FindControl<QLabel>(owner, QStringLiteral("lblSourceSchema"));
  cbbSourceSchema = FindControl<QComboBox>(owner, QStringLiteral("cbbSourceSchema"));
  chkShowViews = FindControl<QCheckBox>(owner, QStringLiteral("chkShowViews"));
}

void TSourceTableUIPackage::FindControls(QWidget* owner) {
  lblSourceTable = FindControl<QLabel>(owner, QStringLiteral("lblSourceTable"));
  cbbSourceTable = FindControl<QComboBox>(owner, QStringLiteral("cbbSourceTable"));
  btnShowSourceTableData =
      FindControl<QPushButton>(owner, QStringLiteral("btnShowSourceTableData"));
}

void TTableSourceUIPackage::FindControls(QWidget* owner) {
  Schema.FindControls(owner);
  Table.FindControls(owner);
}

// The inner package is created by the session factory for `originKind` and taken as a TUIPackage.
TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString& originKind)
    : FInner(TakeAs<TUIPackage>(UISessionObjectFactory().NewSourceUIPackage(originKind),
                                QStringLiteral("TObject"))) {}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::FindControls(QWidget* owner) {
  FInner->FindControls(owner);
  // qobject_cast gives null when the component is not a QTableWidget; Map then does nothing,
  // because it checks FGrid.
  grdData = qobject_cast<QTableWidget*>(FindComponent(owner, QStringLiteral("grdData")));
}

// --- schema view and controller ---------------------------------------------------------------

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage& package) : FPackage(package) {
  // Filling and selecting the schema during construction reports no change while `off` lives.
  TEventsOff off(this);
  if (TDBDictionary* dictionary = SourceDictionary()) {
    FPackage.cbbSourceSchema->clear();
    FPackage.cbbSourceSchema->addItems(dictionary->GetSchemas());
    // The dictionary's current schema is preferred, and its default schema is used when there is
    // none.
    SelectSchema(dictionary->FCurrentSchema.isEmpty() ? dictionary->GetDefaultSchema()
                                                      : dictionary->FCurrentSchema);
  }
  // A database without schemas (SQLite) has nothing to choose here.
  FPackage.cbbSourceSchema->setEnabled(FPackage.cbbSourceSchema->count() > 0);
  BindEvent(FPackage.cbbSourceSchema, kOnChange, [this](QObject* sender) { DoChange(sender); });
  BindEvent(FPackage.chkShowViews, kOnClick, [this](QObject* sender) { DoChange(sender); });
}

void TSourceSchemaView::SelectSchema(const QString& name) {
  const int index = FPackage.cbbSourceSchema->findText(name, Qt::MatchExactly);
  // A missing name sets index -1 and leaves nothing chosen. The message appears only for a
  // non-empty name, so an empty saved schema stays silent.
  FPackage.cbbSourceSchema->setCurrentIndex(index);
  if (!name.isEmpty() && index < 0)
    TUserDialogs::ShowMessage(QStringLiteral("Source DB Schema: \"") + name +
                              QStringLiteral("\" does not exist."));
}

QString TSourceSchemaView::GetSchema() const {
  return FPackage.cbbSourceSchema->currentText();
}

bool TSourceSchemaView::GetShowViews() const {
  return FPackage.chkShowViews->isChecked();
}

void TSourceSchemaView::SetShowViews(bool show) {
  FPackage.chkShowViews->setChecked(show);
}

// Only a database that lists schemas requires one to be chosen.
bool TSourceSchemaView::IsValid() {
  if (FPackage.cbbSourceSchema->count() > 0 && FPackage.cbbSourceSchema->currentText().isEmpty())
    return Refuse(FPackage.cbbSourceSchema, QStringLiteral("choice or input schema name"));
  return true;
}

void TSourceSchemaController::CreateView() {
  FView = std::make_unique<TSourceSchemaView>(
      CheckedDowncast<TSourceSchemaUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TSourceSchemaController::SetOptions(TDataConvertModel* model) {
  FSchemaOptions =
      &CheckedDowncast<TSourceSchemaOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TSourceSchemaController::LoadOptions() {
  if (!FView || !FSchemaOptions) return;
  auto off = EventsOff();
  auto& view = static_cast<TSourceSchemaView&>(*FView);
  view.SelectSchema(FSchemaOptions->GetSchema());
  view.SetShowViews(FSchemaOptions->GetShowViews());
}

void TSourceSchemaController::SaveOptions() {
  if (!FView || !FSchemaOptions) return;
  auto& view = static_cast<TSourceSchemaView&>(*FView);
  FSchemaOptions->SetSchema(view.GetSchema());
  FSchemaOptions->SetShowViews(view.GetShowViews());
}

// --- table view and controller ------------------------------------------------------------------

TSourceTableView::TSourceTableView(TSourceTableUIPackage& package) : FPackage(package) {
  FPackage.btnShowSourceTableData->hide();
  BindEvent(FPackage.cbbSourceTable, kOnChange, [this](QObject* sender) { DoChange(sender); });
}

// The schema comes from the dictionary only on the first fill when none has been set; later fills
// keep FSchema. Views are appended after the tables when FShowViews is set.
void TSourceTableView::FillTables() {
  const QString remembered = FPackage.cbbSourceTable->currentText();
  QStringList names;
  if (TDBDictionary* dictionary = SourceDictionary()) {
    if (!FSchemaHeld) {
      FSchema = dictionary->FCurrentSchema.isEmpty() ? dictionary->GetDefaultSchema()
                                                     : dictionary->FCurrentSchema;
      FSchemaHeld = true;
    }
    names = dictionary->GetTableNames(FSchema);
    if (FShowViews) names.append(dictionary->GetViewNames(FSchema));
  }
  QComboBox* combo = FPackage.cbbSourceTable;
  // The list is replaced quietly; the change is reported once, when the chosen
  // table is no longer the one it was.
  combo->blockSignals(true);
  combo->clear();
  combo->addItems(names);
  // The previous choice is kept when it is still listed; otherwise nothing is chosen.
  combo->setCurrentIndex(combo->findText(remembered, Qt::MatchExactly));
  combo->blockSignals(false);
  // Signals were blocked while the list changed, so the change is emitted by hand. Example:
  // "ORDERS" chosen, and the new schema has no ORDERS: the text becomes empty and one change is
  // sent.
  if (combo->currentText() != remembered) emit combo->currentTextChanged(combo->currentText());
}

void TSourceTableView::SetSchema(const QString& schema) {
  // The same schema, once held, does not refill the list.
  if (FSchemaHeld && schema == FSchema) return;
  FSchema = schema;
  FSchemaHeld = true;
  FillTables();
}

void TSourceTableView::SetShowViews(bool show) {
  // The early return needs both an unchanged flag and a non-empty list, so an empty combo is
  // always refilled.
  if (show == FShowViews && FPackage.cbbSourceTable->count() > 0) return;
  FShowViews = show;
  FillTables();
}

void TSourceTableView::SelectTable(const QString& name) {
  const int index = FPackage.cbbSourceTable->findText(name, Qt::MatchExactly);
  FPackage.cbbSourceTable->setCurrentIndex(index);
  if (index < 0 && !name.isEmpty())
    TUserDialogs::ShowMessage(QStringLiteral("Source DB Table: \"") + name +
                              QStringLiteral("\" does not exist."));
}

QString TSourceTableView::GetTable() const {
  return FPackage.cbbSourceTable->currentText();
}

bool TSourceTableView::IsValid() {
  if (FPackage.cbbSourceTable->currentText().isEmpty())
    return Refuse(FPackage.cbbSourceTable, QStringLiteral("choice or input table name"));
  return true;
}

void TSourceTableController::CreateView() {
  FView = std::make_unique<TSourceTableView>(
      CheckedDowncast<TSourceTableUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TSourceTableController::SetOptions(TDataConvertModel* model) {
  FTableOptions = &CheckedDowncast<TSourceTableOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

// Without a table view nothing is copied, not even into the options. The schema is pushed before
// Show Views, so SetShowViews may skip its refill when the flag is unchanged.
void TSourceTableController::SetSchemaOptions(TSourceSchemaOptions& schemaOptions) {
  if (!TableView()) return;
  if (FTableOptions) {
    FTableOptions->FSchema = schemaOptions.GetSchema();
    FTableOptions->FShowViews = schemaOptions.GetShowViews();
  }
  TableView()->SetSchema(schemaOptions.GetSchema());
  TableView()->SetShowViews(schemaOptions.GetShowViews());
}

// The schema and Show Views are set first, so the table is looked up in the refilled list.
void TSourceTableController::LoadOptions() {
  if (!TableView() || !FTableOptions) return;
  auto off = EventsOff();
  TableView()->SetSchema(FTableOptions->FSchema);
  TableView()->SetShowViews(FTableOptions->FShowViews);
  TableView()->SelectTable(FTableOptions->FTable);
}

void TSourceTableController::SaveOptions() {
  if (!TableView() || !FTableOptions) return;
  FTableOptions->FTable = TableView()->GetTable();
  // The schema is not written here; the table options get it from SetSchemaOptions.
  FTableOptions->FShowViews = TableView()->GetShowViews();
}

// --- the table source composite
// -------------------------------------------------------------------

TTableSourceController::TTableSourceController() {
  // Schema changes go to SchemaChanged and table changes to TableChanged.
  FSubControllers = {&FSchemaController, &FTableController};
  FSchemaController.SetOnChange([this](QObject*) { SchemaChanged(); });
  FTableController.SetOnChange([this](QObject* sender) { TableChanged(sender); });
}

void TTableSourceController::SetOptions(TDataConvertModel* model) {
  FTableSourceOptions =
      &CheckedDowncast<TTableSourceOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceController::SetOptions(model);
  FSchemaController.SetOptions(&FTableSourceOptions->SchemaOptions());
  FTableController.SetOptions(&FTableSourceOptions->TableOptions());
}

void TTableSourceController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TTableSourceUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FSchemaController.InitUI(&package.Schema);
  FTableController.InitUI(&package.Table);
  // The table list starts with the schema the model holds.
  if (FTableSourceOptions) FTableController.SetSchemaOptions(FTableSourceOptions->SchemaOptions());
}

// The table list is refreshed and the schema stored on the source options before the table view is
// refilled from them.
void TTableSourceController::SchemaChanged() {
  if (!FTableSourceOptions) return;
  TSourceSchemaOptions& schema = FTableSourceOptions->SchemaOptions();
  schema.RefreshTableList();
  FTableSourceOptions->SetSchema(schema.GetSchema());
  FTableController.SetSchemaOptions(schema);
}

// The name is read from the table options, not from the view. An empty name stops after the reset,
// so no change is passed up.
void TTableSourceController::TableChanged(QObject* sender) {
  if (!FTableSourceOptions) return;
  const QString table = FTableSourceOptions->TableOptions().FTable;
  FTableSourceOptions->SetItemName(table);
  // Every column again for the new table.
  FTableSourceOptions->ClearSelection();
  if (table.isEmpty()) return;
  DoChange(sender);
}

// --- the show-data wrapper
// ------------------------------------------------------------------------

TShowDataSourceController::TShowDataSourceController(const QString& originKind)
    : FInner(TakeAs<TDataConvertController>(
          UISessionObjectFactory().NewSourceController(originKind), QStringLiteral("TObject"))) {
  // The wrapped controller is the only sub-controller, and its changes are routed to InnerChanged.
  FSubControllers = {FInner.get()};
  FInner->SetOnChange([this](QObject* sender) { InnerChanged(sender); });
}

TShowDataSourceController::~TShowDataSourceController() = default;

void TShowDataSourceController::SetOptions(TDataConvertModel* model) {
  TSourceController::SetOptions(model);
  FInner->SetOptions(model);
}

// The set type reaches the inner controller only when it is a TSourceController.
void TShowDataSourceController::SetSetType(const QString& setType) {
  TSourceController::SetSetType(setType);
  if (auto* inner = dynamic_cast<TSourceController*>(FInner.get())) inner->SetSetType(setType);
}

void TShowDataSourceController::InitUIForSubControllers() {
  auto& package =
      CheckedDowncast<TShowDataSourceUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FInner->InitUI(&package.Inner());
  // The options are cast to TSourceOptions; a null result leaves Map doing nothing.
  FMapper = std::make_unique<TSourceDataGridMapper>(package.grdData,
                                                    dynamic_cast<TSourceOptions*>(FOptions));
}

void TShowDataSourceController::InnerChanged(QObject* sender) {
  // The inner controller has refreshed the model; show its sample and pass
  // the change on without reading the sample a second time.
  if (FMapper) FMapper->Map();
  // The options are saved before the change is passed to FOnChange.
  SaveOptions();
  if (FOnChange) FOnChange(sender);
}
