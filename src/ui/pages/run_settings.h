#pragma once
// The run settings on the Summary page: how many rows to convert and skip
// (TConvertRowsSelect*), how many bad rows to allow and the log file
// (TConvertMisc*). Neither controller has a change listener: their values
// reach the session when the wizard saves all controllers before converting.
#include <QString>

#include "ui/framework/data_convert_controller.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TFileNameEdit;
class TConvertRowsSelectOptions;
class TConvertMiscOptions;

class TConvertRowsSelectUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;

  QComboBox* cbbConvertRows = nullptr;
  QSpinBox* edtConvertRows = nullptr;
  QSpinBox* edtSkipRows = nullptr;
  QLabel* lblSkipRows = nullptr;
};

class TConvertRowsSelectView : public TDataConvertView {
 public:
  explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage& package);
  // Shows the row fields exactly when "Part" is chosen.
  void ShowPartFields(bool show);

  TConvertRowsSelectUIPackage& Package() const { return FPackage; }

 private:
  TConvertRowsSelectUIPackage& FPackage;
};

class TConvertRowsSelectController : public TDataConvertController {
 public:
  void CreateView() override;
  void SetOptions(TDataConvertModel* model) override;
  void SaveOptions() override;
  void LoadOptions() override;

 private:
  TConvertRowsSelectView& RowsView() const;
  TConvertRowsSelectOptions* FRowsOptions = nullptr;
};

class TConvertMiscUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;

  QSpinBox* edtErrorsToAllow = nullptr;
  TFileNameEdit* edtLogFile = nullptr;
};

class TConvertMiscController : public TDataConvertController {
 public:
  void CreateView() override;
  void SetOptions(TDataConvertModel* model) override;
  void SaveOptions() override;
  void LoadOptions() override;

  // The data folder + today's date "yyyymmdd" + ".log".
  static QString DefaultLogFile();

 private:
  void LogFileChanged();
  TConvertMiscUIPackage& Package() const;
  TConvertMiscOptions* FMiscOptions = nullptr;
};
