#pragma once
// TTriggerPanels: the "Trigger Details" panels of the new-task wizard, also the
// schedule editor of the properties dialog. One panel per kind, each headed
// "Select the time and day you want this task to start.": once (start time and
// date), daily ("Every d&ay" or "&Every" N "days", start date), weekly ("Every"
// N "weeks" on the checked days) and monthly ("&Day" N or "T&he" week and
// weekday, "of the month(s):" the checked months). Pickers start at the current
// date and time, spin edits at 1.
#include <QStackedWidget>

#include "batch/task_trigger.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

class TTriggerPanels : public QStackedWidget {
  Q_OBJECT
 public:
  explicit TTriggerPanels(QWidget* parent = nullptr);

  // Brings the panel of the kind forward (both monthly kinds share one; at
  // system start shows a panel without fields).
  void ShowKind(TTriggerKind kind);
  // The controls from a trigger (its kind's panel brought forward).
  void Load(const TTaskTrigger& trigger);
  // The trigger the panel of the kind describes; a monthly kind is on a weekday
  // when "T&he" is chosen. Weekly and monthly triggers begin today.
  TTaskTrigger Trigger(TTriggerKind kind) const;
  // The kind at a position of the kind list ("One time only", "Daily",
  // "Weekly", "Monthly", then at system start); monthly as this panel says.
  TTriggerKind KindAt(int listIndex) const;
  // Weekly: a day is checked; monthly: a month is checked.
  bool CanLeave() const;

  QTimeEdit* edtOnceTime = nullptr;
  QDateEdit* edtOnceDate = nullptr;
  QTimeEdit* edtDailyTime = nullptr;
  QRadioButton* rbEveryDay = nullptr;
  QRadioButton* rbEveryNDays = nullptr;
  QSpinBox* spnDays = nullptr;
  QDateEdit* edtDailyDate = nullptr;
  QTimeEdit* edtWeeklyTime = nullptr;
  QSpinBox* spnWeeks = nullptr;
  QCheckBox* chkWeekDays[7] = {};  // Monday first
  QTimeEdit* edtMonthlyTime = nullptr;
  QRadioButton* rbDay = nullptr;
  QSpinBox* spnDay = nullptr;
  QRadioButton* rbThe = nullptr;
  QComboBox* cbbWeek = nullptr;
  QComboBox* cbbWeekDay = nullptr;  // Sunday first
  QCheckBox* chkMonths[12] = {};

 signals:
  void Changed();

 private:
  QWidget* FOnce = nullptr;
  QWidget* FDaily = nullptr;
  QWidget* FWeekly = nullptr;
  QWidget* FMonthly = nullptr;
  QWidget* FAtStart = nullptr;
  TTriggerKind FKind = TTriggerKind::Once;
};
