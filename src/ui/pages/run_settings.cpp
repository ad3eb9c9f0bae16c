/*
 * Binds the Summary page's run settings to their options models. The rows controller maps the rows
 * combo box and the two spin boxes to the rows-select options, and the misc controller maps the
 * allowed-errors spin box and the log file name to the misc options. Each SetOptions first keeps
 * the downcast model and then hands it to the base class. SaveOptions and LoadOptions return at
 * once until both the view or package and the options are present. The log file edit checks a new
 * name when it changes and clears a name whose file cannot be created.
 */
#include "ui/pages/run_settings.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

#include "base/app_folders.h"
#include "base/text_file.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "ui/framework/file_name_edit.h"
#include "ui/framework/user_dialogs.h"

// --- rows to convert -----------------------------------------------------------------

void TConvertRowsSelectUIPackage::FindControls(QWidget* owner) {
  cbbConvertRows = FindControl<QComboBox>(owner, QStringLiteral("cbbConvertRows"));
  edtConvertRows = FindControl<QSpinBox>(owner, QStringLiteral("edtConvertRows"));
  edtSkipRows = FindControl<QSpinBox>(owner, QStringLiteral("edtSkipRows"));
  lblSkipRows = FindControl<QLabel>(owner, QStringLiteral("lblSkipRows"));
}

TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage& package)
    : FPackage(package) {
  // Any choice past the first entry shows the row and skip fields; the first entry hides them.
  BindEvent(package.cbbConvertRows, QStringLiteral("OnChange"), [this](QObject* sender) {
    ShowPartFields(FPackage.cbbConvertRows->currentIndex() > 0);
    DoChange(sender);
  });
  BindEvent(package.edtConvertRows, QStringLiteral("OnChange"),
            [this](QObject* sender) { DoChange(sender); });
  // The skip field's change reaches the controller too, without being switched off.
  SetControlEvent(package.edtSkipRows, QStringLiteral("OnChange"),
                  [this](QObject* sender) { DoChange(sender); });
  // Events are off while the combo is set to its first entry, so building the view reports no
  // change to the controller; the part fields start hidden to match.
  TEventsOff off(this);
  package.cbbConvertRows->setCurrentIndex(0);
  ShowPartFields(false);
}

void TConvertRowsSelectView::ShowPartFields(bool show) {
  FPackage.edtConvertRows->setVisible(show);
  FPackage.edtSkipRows->setVisible(show);
  FPackage.lblSkipRows->setVisible(show);
}

void TConvertRowsSelectController::CreateView() {
  auto& package =
      CheckedDowncast<TConvertRowsSelectUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  FView = std::make_unique<TConvertRowsSelectView>(package);
}

TConvertRowsSelectView& TConvertRowsSelectController::RowsView() const {
  return static_cast<TConvertRowsSelectView&>(*FView);
}

void TConvertRowsSelectController::SetOptions(TDataConvertModel* model) {
  FRowsOptions =
      &CheckedDowncast<TConvertRowsSelectOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TConvertRowsSelectController::SaveOptions() {
  if (!FView || !FRowsOptions) return;
  // Choosing "All" saves 0 rows and any other choice saves the spin box value. The skip count is
  // saved in every case, even while its field is hidden. With "Part" and 100 shown, LoadRows
  // becomes 100; with "All" and 100 shown, it becomes 0.
  const TConvertRowsSelectUIPackage& package = RowsView().Package();
  const QString type = package.cbbConvertRows->currentText();
  FRowsOptions->SetLoadRowsType(type);
  FRowsOptions->SetLoadRows(type == QStringLiteral("All") ? 0 : package.edtConvertRows->value());
  FRowsOptions->SetSkipRows(package.edtSkipRows->value());
}

void TConvertRowsSelectController::LoadOptions() {
  if (!FView || !FRowsOptions) return;
  // Events stay off while the controls are filled, so loading does not report changes back.
  auto off = EventsOff();
  TConvertRowsSelectView& view = RowsView();
  const TConvertRowsSelectUIPackage& package = view.Package();
  // MatchFixedString compares without case, so a stored "part" still selects "Part". A type found
  // in no entry leaves the combo and the fields' visibility as they were, but the spin boxes are
  // still set.
  const int index =
      package.cbbConvertRows->findText(FRowsOptions->GetLoadRowsType(), Qt::MatchFixedString);
  if (index >= 0) {
    package.cbbConvertRows->setCurrentIndex(index);
    view.ShowPartFields(FRowsOptions->GetLoadRowsType().toLower() == QStringLiteral("part"));
  }
  package.edtConvertRows->setValue(FRowsOptions->GetLoadRows());
  package.edtSkipRows->setValue(FRowsOptions->GetSkipRows());
}

// --- errors and log file -------------------------------------------------------------

void TConvertMiscUIPackage::FindControls(QWidget* owner) {
  edtErrorsToAllow = FindControl<QSpinBox>(owner, QStringLiteral("edtErrorsToAllow"));
  edtLogFile = FindControl<TFileNameEdit>(owner, QStringLiteral("edtLogFile"));
}

QString TConvertMiscController::DefaultLogFile() {
  // The date is written as yyyyMMdd, so every run on the same day gets the same log name.
  return GetAppDataFolder(kAppFolderName) +
         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

TConvertMiscUIPackage& TConvertMiscController::Package() const {
  return CheckedDowncast<TConvertMiscUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
}

void TConvertMiscController::CreateView() {
  TConvertMiscUIPackage& package = Package();
  package.edtLogFile->SetAcceptsTyping(false);
  SetControlEvent(package.edtLogFile, QStringLiteral("OnChange"),
                  [this](QObject*) { LogFileChanged(); });
  package.edtLogFile->setText(DefaultLogFile());
}

void TConvertMiscController::LogFileChanged() {
  TFileNameEdit* edit = Package().edtLogFile;
  const QString name = edit->text();
  // An empty name and an existing file are accepted without a check; only a name that does not
  // exist yet is tested.
  if (name.isEmpty() || QFileInfo::exists(name)) return;
  // The folder must take a new file; the run creates the log itself.
  try {
    CheckFileCanBeCreated(name);
  } catch (const std::exception& error) {
    // For example: Can not create log file "x.log": <reason>, please select another file. The edit
    // is then cleared, leaving no log name.
    TUserDialogs::ShowMessage(QStringLiteral("Can not create log file \"") + name +
                              QStringLiteral("\": ") + ExceptionMessage(error) +
                              QStringLiteral(", please select another file."));
    edit->clear();
  }
}

void TConvertMiscController::SetOptions(TDataConvertModel* model) {
  FMiscOptions = &CheckedDowncast<TConvertMiscOptions>(model, QStringLiteral("TDataConvertModel"));
  TDataConvertController::SetOptions(model);
}

void TConvertMiscController::SaveOptions() {
  if (!FUIPackage || !FMiscOptions) return;
  FMiscOptions->SetErrorsToAllow(Package().edtErrorsToAllow->value());
  // The log name is saved as shown, even when it is empty after a failed check.
  FMiscOptions->SetLogFile(Package().edtLogFile->text());
}

void TConvertMiscController::LoadOptions() {
  // Unlike the rows controller, loading here runs without switching events off.
  if (!FUIPackage || !FMiscOptions) return;
  Package().edtErrorsToAllow->setValue(FMiscOptions->GetErrorsToAllow());
  Package().edtLogFile->setText(FMiscOptions->GetLogFile());
}
