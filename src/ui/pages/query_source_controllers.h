#pragma once
// The query source page's packages, views and controllers:
//
//   TShowDataSourceController          (TShowDataSourceUIPackage: "grdData")
//     TQuerySourceController           (TQuerySourceUIPackage), model TQuerySourceOptions
//       TSourceQueryController         (TSourceQueryUIPackage: "edtSql",
//                                       "btnGetFields"), model TSourceQueryOptions
//
// Typing tells nobody; "Show Data" saves the text, runs the query for its
// columns and ten rows and passes the change on (the sample grid, the Target
// page's column map). The text is saved anyway when the wizard saves every
// controller before converting. A statement the database refuses is reported
// with the database's message, by "Show Data" and by Next, which then keeps
// the page. Next runs a text only when it differs from the last one that ran:
// before any data was shown as "Show Data" does, afterwards on a model of its
// own, so the Target page keeps the columns of the last "Show Data".
#include "ui/framework/part_controllers.h"

class QPushButton;
class TSqlEdit;
class TQuerySourceOptions;
class TSourceQueryOptions;

class TSourceQueryUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;
  TSqlEdit* edtSql = nullptr;
  QPushButton* btnGetFields = nullptr;
};

class TQuerySourceUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override { Query.FindControls(owner); }
  TSourceQueryUIPackage Query;
};

class TSourceQueryView : public TDataConvertView {
 public:
  explicit TSourceQueryView(TSourceQueryUIPackage& package);
  // "Please input query." when the text, trimmed, is empty.
  bool IsValid() override;
  QString GetSql() const;
  void SetSql(const QString& sql);
  // Shows the message, focuses the editor, returns false.
  bool RefuseSql(const QString& message);

 private:
  TSourceQueryUIPackage& FPackage;
};

class TSourceQueryController : public TDataConvertController {
 public:
  void CreateView() override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SetOptions(TDataConvertModel* model) override;
  TSourceQueryView* QueryView() const { return static_cast<TSourceQueryView*>(FView.get()); }

 private:
  TSourceQueryOptions* FQueryOptions = nullptr;
};

class TQuerySourceController : public TSourceController {
 public:
  TQuerySourceController();
  void SetOptions(TDataConvertModel* model) override;
  void InitUIForSubControllers() override;
  TSourceQueryController& QueryController() { return FQueryController; }
  // The editor's text runs (for its columns and first rows) unless it ran
  // already; a failure shows the database's message and focuses the editor.
  bool DoValidate() override;

 private:
  void QueryChanged(QObject* sender);

  TQuerySourceOptions* FQuerySourceOptions = nullptr;
  TSourceQueryController FQueryController;
  QString FCheckedSql;  // the last text that ran without an error
};
