/*
 * Builds five stacked schedule panels and converts between their controls and a TTaskTrigger. The
 * panels are added in the order once, daily, weekly, monthly, at system start, one stack page
 * each. ShowKind picks the visible panel, Load writes a trigger into the controls of its kind,
 * Trigger reads them back, and CanLeave checks the visible panel's checkboxes. Day and month bits
 * count from bit 0: weekdays put Sunday in bit 0, months January, month days the 1st. Changed is
 * emitted on each kind switch and on each toggle of a weekday or month box.
 */
#include "ui/tasks/trigger_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Same order as chkWeekDays, Monday first; the names also form the checkbox object names, such as
// "chkMonday".
const char* const kWeekDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};
// Index i is the box for bit i of a trigger's Months, so "Jan" is bit 0; the names also build
// object names such as "chkJan".
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A panel with its heading; the layout below the heading is returned.
QVBoxLayout* NewPanel(QWidget*& panel, QStackedWidget* owner, const QString& name) {
  // The new panel is written back through the reference, so the caller's member (FOnce and the
  // others) points at it; it becomes a stack page at the end.
  panel = new QWidget(owner);
  panel->setObjectName(name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* heading =
      new QLabel(QStringLiteral("Select the time and day you want this task to start."), panel);
  heading->setWordWrap(true);
  layout->addWidget(heading);
  layout->addSpacing(6);
  owner->addWidget(panel);
  return layout;
}

QTimeEdit* TimeEdit(QWidget* parent, const QString& name) {
  // Each picker starts at the moment the panels are built; Load replaces the value, and Trigger
  // keeps only hours and minutes.
  auto* edit = new QTimeEdit(QTime::currentTime(), parent);
  edit->setObjectName(name);
  edit->setDisplayFormat(QStringLiteral("HH:mm"));
  return edit;
}

QDateEdit* DateEdit(QWidget* parent, const QString& name) {
  auto* edit = new QDateEdit(QDate::currentDate(), parent);
  edit->setObjectName(name);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setCalendarPopup(true);
  return edit;
}

QSpinBox* SpinEdit(QWidget* parent, const QString& name, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The lower bound of 1 keeps intervals and day numbers at least 1; QSpinBox clamps a setValue
  // outside 1..maximum, so loading Interval 0 shows 1.
  spin->setRange(1, maximum);
  spin->setValue(1);
  return spin;
}

QLabel* Buddy(const QString& text, QWidget* control) {
  // The label shares the control's parent, and setBuddy makes the "&" shortcut in its text move
  // focus to the control, e.g. Alt+T for "Start &time:".
  auto* label = new QLabel(text, control->parentWidget());
  label->setBuddy(control);
  return label;
}

}  // namespace

TTriggerPanels::TTriggerPanels(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("pnlTriggers"));

  // Once.
  QVBoxLayout* once = NewPanel(FOnce, this, QStringLiteral("pnlOnce"));
  auto* onceForm = new QFormLayout;
  edtOnceTime = TimeEdit(FOnce, QStringLiteral("edtOnceTime"));
  edtOnceDate = DateEdit(FOnce, QStringLiteral("edtOnceDate"));
  onceForm->addRow(Buddy(QStringLiteral("Start &time:"), edtOnceTime), edtOnceTime);
  onceForm->addRow(Buddy(QStringLiteral("Start &date:"), edtOnceDate), edtOnceDate);
  once->addLayout(onceForm);
  once->addStretch(1);

  // Daily.
  QVBoxLayout* daily = NewPanel(FDaily, this, QStringLiteral("pnlDaily"));
  auto* dailyForm = new QFormLayout;
  edtDailyTime = TimeEdit(FDaily, QStringLiteral("edtDailyTime"));
  dailyForm->addRow(Buddy(QStringLiteral("Start &time:"), edtDailyTime), edtDailyTime);
  daily->addLayout(dailyForm);
  auto* perform = new QGroupBox(QStringLiteral("Perform this task:"), FDaily);
  rbEveryDay = new QRadioButton(QStringLiteral("Every d&ay"), perform);
  rbEveryDay->setObjectName(QStringLiteral("rbEveryDay"));
  rbEveryDay->setChecked(true);
  rbEveryNDays = new QRadioButton(QStringLiteral("&Every"), perform);
  rbEveryNDays->setObjectName(QStringLiteral("rbEveryNDays"));
  spnDays = SpinEdit(perform, QStringLiteral("spnDays"), 255);
  auto* performLayout = new QGridLayout(perform);
  performLayout->addWidget(rbEveryDay, 0, 0, 1, 3);
  performLayout->addWidget(rbEveryNDays, 1, 0);
  performLayout->addWidget(spnDays, 1, 1);
  performLayout->addWidget(new QLabel(QStringLiteral("days"), perform), 1, 2);
  performLayout->setColumnStretch(3, 1);
  daily->addWidget(perform);
  auto* dailyDate = new QFormLayout;
  edtDailyDate = DateEdit(FDaily, QStringLiteral("edtDailyDate"));
  dailyDate->addRow(Buddy(QStringLiteral("Start &date:"), edtDailyDate), edtDailyDate);
  daily->addLayout(dailyDate);
  daily->addStretch(1);
  // Changing the day count selects "&Every". Load's setValue fires this too, which is why Load
  // sets the radio buttons only after the spin value.
  connect(spnDays, &QSpinBox::valueChanged, this, [this] { rbEveryNDays->setChecked(true); });

  // Weekly.
  QVBoxLayout* weekly = NewPanel(FWeekly, this, QStringLiteral("pnlWeekly"));
  auto* weeklyForm = new QFormLayout;
  edtWeeklyTime = TimeEdit(FWeekly, QStringLiteral("edtWeeklyTime"));
  weeklyForm->addRow(Buddy(QStringLiteral("Start &time:"), edtWeeklyTime), edtWeeklyTime);
  // Weekly intervals run from 1 to 52 weeks.
  spnWeeks = SpinEdit(FWeekly, QStringLiteral("spnWeeks"), 52);
  auto* every = new QHBoxLayout;
  every->addWidget(spnWeeks);
  every->addWidget(new QLabel(QStringLiteral("weeks"), FWeekly));
  every->addStretch(1);
  weeklyForm->addRow(Buddy(QStringLiteral("Every"), spnWeeks), every);
  weekly->addLayout(weeklyForm);
  weekly->addWidget(new QLabel(QStringLiteral("Select the week day below:"), FWeekly));
  auto* days = new QGridLayout;
  // Seven boxes in rows of four: Monday to Thursday on row 0, Friday to Sunday on row 1.
  for (int i = 0; i < 7; ++i) {
    chkWeekDays[i] = new QCheckBox(QString::fromLatin1(kWeekDayNames[i]), FWeekly);
    chkWeekDays[i]->setObjectName(QStringLiteral("chk") + QString::fromLatin1(kWeekDayNames[i]));
    days->addWidget(chkWeekDays[i], i / 4, i % 4);
    // Each toggle emits Changed, because CanLeave's result for the weekly panel depends on these
    // boxes.
    connect(chkWeekDays[i], &QCheckBox::toggled, this, &TTriggerPanels::Changed);
  }
  weekly->addLayout(days);
  weekly->addStretch(1);

  // Monthly.
  QVBoxLayout* monthly = NewPanel(FMonthly, this, QStringLiteral("pnlMonthly"));
  auto* monthlyForm = new QFormLayout;
  edtMonthlyTime = TimeEdit(FMonthly, QStringLiteral("edtMonthlyTime"));
  monthlyForm->addRow(Buddy(QStringLiteral("Start &time:"), edtMonthlyTime), edtMonthlyTime);
  monthly->addLayout(monthlyForm);
  auto* which = new QGridLayout;
  rbDay = new QRadioButton(QStringLiteral("&Day"), FMonthly);
  rbDay->setObjectName(QStringLiteral("rbDay"));
  rbDay->setChecked(true);
  // Day of month 1 to 31; nothing here checks it against a month's length.
  spnDay = SpinEdit(FMonthly, QStringLiteral("spnDay"), 31);
  rbThe = new QRadioButton(QStringLiteral("T&he"), FMonthly);
  rbThe->setObjectName(QStringLiteral("rbThe"));
  cbbWeek = new QComboBox(FMonthly);
  cbbWeek->setObjectName(QStringLiteral("cbbWeek"));
  // Index 0..4 is stored as Week 1..5, "Last" being 5.
  cbbWeek->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                     QStringLiteral("Forth"), QStringLiteral("Last")});
  cbbWeekDay = new QComboBox(FMonthly);
  cbbWeekDay->setObjectName(QStringLiteral("cbbWeekDay"));
  // Sunday first, so index i matches bit i of WeekDay, unlike the Monday-first order of
  // chkWeekDays.
  cbbWeekDay->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"),
                        QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                        QStringLiteral("Thursday"), QStringLiteral("Friday"),
                        QStringLiteral("Saturday")});
  which->addWidget(rbDay, 0, 0);
  which->addWidget(spnDay, 0, 1);
  which->addWidget(rbThe, 1, 0);
  which->addWidget(cbbWeek, 1, 1);
  which->addWidget(cbbWeekDay, 1, 2);
  which->setColumnStretch(3, 1);
  monthly->addLayout(which);
  monthly->addWidget(new QLabel(QStringLiteral("of the month(s):"), FMonthly));
  auto* months = new QGridLayout;
  // Twelve boxes in two rows of six, January to June on row 0.
  for (int i = 0; i < 12; ++i) {
    chkMonths[i] = new QCheckBox(QString::fromLatin1(kMonthNames[i]), FMonthly);
    chkMonths[i]->setObjectName(QStringLiteral("chk") + QString::fromLatin1(kMonthNames[i]));
    months->addWidget(chkMonths[i], i / 6, i % 6);
    connect(chkMonths[i], &QCheckBox::toggled, this, &TTriggerPanels::Changed);
  }
  monthly->addLayout(months);
  monthly->addStretch(1);
  // Editing the day number selects "&Day"; choosing from either combo selects "T&he". activated
  // fires only on a user's choice, so Load's setCurrentIndex does not move the radio button.
  connect(spnDay, &QSpinBox::valueChanged, this, [this] { rbDay->setChecked(true); });
  connect(cbbWeek, &QComboBox::activated, this, [this] { rbThe->setChecked(true); });
  connect(cbbWeekDay, &QComboBox::activated, this, [this] { rbThe->setChecked(true); });

  // At system start: nothing to choose.
  FAtStart = new QWidget(this);
  FAtStart->setObjectName(QStringLiteral("pnlAtStart"));
  auto* atStart = new QVBoxLayout(FAtStart);
  atStart->setContentsMargins(0, 0, 0, 0);
  atStart->addWidget(
      new QLabel(QStringLiteral("The task runs each time the computer starts."), FAtStart));
  atStart->addStretch(1);
  addWidget(FAtStart);
}

void TTriggerPanels::ShowKind(TTriggerKind kind) {
  FKind = kind;
  // Both monthly kinds share FMonthly; which one applies is read from rbThe by KindAt and Trigger.
  switch (kind) {
    case TTriggerKind::Once:
      setCurrentWidget(FOnce);
      break;
    case TTriggerKind::Daily:
      setCurrentWidget(FDaily);
      break;
    case TTriggerKind::Weekly:
      setCurrentWidget(FWeekly);
      break;
    case TTriggerKind::MonthlyDate:
    case TTriggerKind::MonthlyDow:
      setCurrentWidget(FMonthly);
      break;
    case TTriggerKind::AtSystemStart:
      setCurrentWidget(FAtStart);
      break;
  }
  // Emitted even when the kind did not change, and so also at the end of every Load.
  emit Changed();
}

void TTriggerPanels::Load(const TTaskTrigger& t) {
  // An invalid start time or date falls back to now, so the pickers always get a real value.
  const QTime time = t.StartTime.isValid() ? t.StartTime : QTime::currentTime();
  const QDate date = t.StartDate.isValid() ? t.StartDate : QDate::currentDate();
  switch (t.Kind) {
    case TTriggerKind::Once:
      edtOnceTime->setTime(time);
      edtOnceDate->setDate(date);
      break;
    case TTriggerKind::Daily:
      edtDailyTime->setTime(time);
      edtDailyDate->setDate(date);
      // This setValue checks rbEveryNDays through the constructor's connection, so the radio
      // button is chosen after it. E.g. Interval 1: the spin shows 1, rbEveryNDays is checked,
      // then rbEveryDay is checked again.
      spnDays->setValue(t.Interval);
      (t.Interval > 1 ? rbEveryNDays : rbEveryDay)->setChecked(true);
      break;
    case TTriggerKind::Weekly:
      edtWeeklyTime->setTime(time);
      spnWeeks->setValue(t.Interval);
      // Box i (Monday first) reads bit (i + 1) % 7: Monday bit 1 through Saturday bit 6, Sunday
      // bit 0. WeekDays 3 checks Sunday and Monday.
      for (int i = 0; i < 7; ++i) chkWeekDays[i]->setChecked(t.WeekDays & (1 << ((i + 1) % 7)));
      break;
    case TTriggerKind::MonthlyDate:
    case TTriggerKind::MonthlyDow:
      edtMonthlyTime->setTime(time);
      // Only the lowest set day reaches spnDay, e.g. 16 | (1 << 19) shows 5; with no bit set
      // spnDay keeps its value. Its setValue checks rbDay, so the radio button is chosen by kind
      // only afterwards.
      for (int i = 0; i < 31; ++i)
        if (t.MonthDays & (1 << i)) {
          spnDay->setValue(i + 1);
          break;
        }
      // Week is clamped into 1..5 before it becomes an index: 0 picks "First", 7 picks "Last".
      cbbWeek->setCurrentIndex(qBound(1, t.Week, 5) - 1);
      // The index is overwritten for each set bit, so the highest set bit wins; WeekDay 0 leaves
      // the combo as it was.
      for (int i = 0; i < 7; ++i)
        if (t.WeekDay & (1 << i)) cbbWeekDay->setCurrentIndex(i);
      (t.Kind == TTriggerKind::MonthlyDow ? rbThe : rbDay)->setChecked(true);
      // Every month box is written, so months not in the trigger are cleared.
      for (int i = 0; i < 12; ++i) chkMonths[i]->setChecked(t.Months & (1 << i));
      break;
    case TTriggerKind::AtSystemStart:
      break;
  }
  // Also emits Changed once the controls hold the trigger.
  ShowKind(t.Kind);
}

TTriggerKind TTriggerPanels::KindAt(int listIndex) const {
  // Any index past 3, negative ones included, gives AtSystemStart.
  switch (listIndex) {
    case 0:
      return TTriggerKind::Once;
    case 1:
      return TTriggerKind::Daily;
    case 2:
      return TTriggerKind::Weekly;
    case 3:
      // The "Monthly" entry splits on rbThe's current state.
      return rbThe->isChecked() ? TTriggerKind::MonthlyDow : TTriggerKind::MonthlyDate;
    default:
      return TTriggerKind::AtSystemStart;
  }
}

TTaskTrigger TTriggerPanels::Trigger(TTriggerKind kind) const {
  TTaskTrigger t;
  t.Kind = kind;
  // Defaults that the weekly and at-system-start kinds keep: today, and the current time cut to
  // whole minutes.
  t.StartDate = QDate::currentDate();
  t.StartTime = QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
  // Seconds are dropped, e.g. 08:15:42 becomes 08:15.
  auto minutes = [](const QTimeEdit* edit) {
    return QTime(edit->time().hour(), edit->time().minute());
  };
  switch (kind) {
    case TTriggerKind::Once:
      t.StartTime = minutes(edtOnceTime);
      t.StartDate = edtOnceDate->date();
      break;
    case TTriggerKind::Daily:
      t.StartTime = minutes(edtDailyTime);
      t.StartDate = edtDailyDate->date();
      // "Every d&ay" counts as interval 1 whatever the spin shows.
      t.Interval = rbEveryDay->isChecked() ? 1 : spnDays->value();
      break;
    case TTriggerKind::Weekly:
      t.StartTime = minutes(edtWeeklyTime);
      t.Interval = spnWeeks->value();
      // Inverse of Load's mapping: Monday sets bit 1, Sunday bit 0, OR'd into the WeekDays the new
      // trigger was built with.
      for (int i = 0; i < 7; ++i)
        if (chkWeekDays[i]->isChecked()) t.WeekDays |= 1 << ((i + 1) % 7);
      break;
    case TTriggerKind::MonthlyDate:
    case TTriggerKind::MonthlyDow:
      // The kind passed in is overridden by rbThe, so asking for MonthlyDate while "T&he" is
      // chosen still returns MonthlyDow.
      t.Kind = rbThe->isChecked() ? TTriggerKind::MonthlyDow : TTriggerKind::MonthlyDate;
      t.StartTime = minutes(edtMonthlyTime);
      if (t.Kind == TTriggerKind::MonthlyDate) {
        // A single day only: spnDay 5 gives 1 << 4 = 16.
        t.MonthDays = 1 << (spnDay->value() - 1);
      } else {
        // First..Last become 1..5; Tuesday (index 2) gives WeekDay 1 << 2 = 4.
        t.Week = cbbWeek->currentIndex() + 1;
        t.WeekDay = 1 << cbbWeekDay->currentIndex();
      }
      // Bit i for month box i; January and March give 1 | 4 = 5.
      for (int i = 0; i < 12; ++i)
        if (chkMonths[i]->isChecked()) t.Months |= 1 << i;
      break;
    case TTriggerKind::AtSystemStart:
      break;
  }
  return t;
}

bool TTriggerPanels::CanLeave() const {
  // Judged by the visible panel, not by FKind.
  if (currentWidget() == FWeekly) {
    for (const QCheckBox* box : chkWeekDays)
      if (box->isChecked()) return true;
    // No checked weekday keeps the user on the panel; the monthly test below looks at months only,
    // not at the day or week fields.
    return false;
  }
  if (currentWidget() == FMonthly) {
    for (const QCheckBox* box : chkMonths)
      if (box->isChecked()) return true;
    return false;
  }
  // The once, daily and at-system-start panels have no set that can be left empty.
  return true;
}
