#include "ui/pages/query_source_controllers.h"

#include <QPushButton>

#include "db/query_source_options.h"
#include "db/source_query_options.h"
#include "ui/framework/user_dialogs.h"
#include "ui/pages/open_query_dlg.h"

// --- package and view ---------------------------------------------------------------------

void TSourceQueryUIPackage::FindControls(QWidget* owner) {
  edtSql = FindControl<TSqlEdit>(owner, QStringLiteral("edtSql"));
  btnGetFields = FindControl<QPushButton>(owner, QStringLiteral("btnGetFields"));
}

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage& package) : FPackage(package) {
  BindEvent(FPackage.btnGetFields, QStringLiteral("OnClick"),
            [this](QObject* sender) { DoChange(sender); });
}

QString TSourceQueryView::GetSql() const {
  // Lines end in CR LF whatever was pasted, as the session file keeps them.
  QString text = FPackage.edtSql->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TSourceQueryView::SetSql(const QString& sql) {
  FPackage.edtSql->setText(sql);
}

bool TSourceQueryView::RefuseSql(const QString& message) {
  return Refuse(FPackage.edtSql, message);
}

bool TSourceQueryView::IsValid() {
  if (GetSql().trimmed().isEmpty())
    return Refuse(FPackage.edtSql, QStringLiteral("Please input query."));
  return true;
}

// --- controllers -------------------------------------------------------------------------

void TSourceQueryController::CreateView() {
  FView = std::make_unique<TSourceQueryView>(
      CheckedDowncast<TSourceQueryUIPackage>(FUIPackage, QStringLiteral("TUIPackage")));
}

void TSourceQueryController::SetOptions(TDataConvertModel* model) {
  FQueryOptions = &CheckedDowncast<TSourceQueryOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TSourceQueryController::LoadOptions() {
  if (!QueryView() || !FQueryOptions) return;
  auto off = EventsOff();
  QueryView()->SetSql(FQueryOptions->FSql);
}

void TSourceQueryController::SaveOptions() {
  if (!QueryView() || !FQueryOptions) return;
  FQueryOptions->FSql = QueryView()->GetSql();
}

TQuerySourceController::TQuerySourceController() {
  FSubControllers = {&FQueryController};
  FQueryController.SetOnChange([this](QObject* sender) { QueryChanged(sender); });
}

void TQuerySourceController::SetOptions(TDataConvertModel* model) {
  FQuerySourceOptions =
      &CheckedDowncast<TQuerySourceOptions>(model, QStringLiteral("TDataConvertModel"));
  TSourceController::SetOptions(model);
  FQueryController.SetOptions(&FQuerySourceOptions->QueryOptions());
}

void TQuerySourceController::InitUIForSubControllers() {
  auto& package = CheckedDowncast<TQuerySourceUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FQueryController.InitUI(&package.Query);
}

void TQuerySourceController::QueryChanged(QObject* sender) {
  // Running the query refreshes the model's columns and sample; a query the
  // database refuses is reported and the previous sample stays.
  try {
    DoChange(sender);
    if (FQuerySourceOptions) FCheckedSql = FQuerySourceOptions->GetSql();
  } catch (const std::exception& error) {
    FCheckedSql.clear();
    TUserDialogs::ShowMessage(ExceptionMessage(error));
  }
}

bool TQuerySourceController::DoValidate() {
  TSourceQueryView* view = FQueryController.QueryView();
  if (!view || !FQuerySourceOptions) return true;
  const QString sql = view->GetSql();
  // An empty text is the editor's own check ("Please input query.").
  if (sql.trimmed().isEmpty() || sql == FCheckedSql) return true;
  if (FQuerySourceOptions->ColumnCount() == 0) {
    // Nothing has shown data yet: Next does what "Show Data" does, so the
    // Target page gets the columns; a failure has shown its message.
    FQueryController.ViewChanged(nullptr);
    return FCheckedSql == view->GetSql();
  }
  // A model of its own runs the text, so the page's sample and the Target
  // page's columns stay those of the last "Show Data".
  TQuerySourceOptions probe;
  probe.SetSql(sql);
  try {
    probe.Refresh();
  } catch (const std::exception& error) {
    return view->RefuseSql(ExceptionMessage(error));
  }
  FCheckedSql = sql;
  return true;
}
