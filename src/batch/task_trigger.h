#pragma once
// TTaskTrigger: when a scheduled task runs, as the new-task wizard and the
// properties dialog edit it, for the kinds the user's crontab can express:
// once, daily (every N days), weekly (every N weeks on the checked days),
// monthly on day numbers or on a weekday of a week ("the first Monday"), and at
// system start. Log-on, idle, session and lock triggers have no cron form and
// are not offered.
//
// Bit values as the task scheduler designs them: weekdays Sunday 1, Monday 2 …
// Saturday 64; months January 1 … December 2048; day n of the month 1 << (n - 1);
// the week of a monthly weekday trigger 1 (first) to 4 (fourth), 5 (last).
//
// The cron form (CronSchedule, CronGuard) and the next-run computation (Matches,
// NextRun) describe the same days: what cron's five fields cannot say (every 3
// days across month ends, every 2 weeks, the first Monday, a start date still to
// come, the year of a one-time task) the task's command checks itself with a
// guard that counts days since the epoch in local time.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

enum class TTriggerKind { Once, Daily, Weekly, MonthlyDate, MonthlyDow, AtSystemStart };

struct TTaskTrigger {
  TTriggerKind Kind = TTriggerKind::Daily;
  QDate StartDate;
  QTime StartTime;    // minute precision
  int Interval = 1;   // daily: days, weekly: weeks (1 to 255, 1 to 52)
  int WeekDays = 0;   // weekly: the checked days
  int MonthDays = 0;  // monthly on day numbers
  int Months = 0;     // monthly: the checked months
  int Week = 1;       // monthly on a weekday: 1 to 5
  int WeekDay = 0;    // monthly on a weekday: one weekday bit

  bool operator==(const TTaskTrigger&) const = default;

  // Raises Exception when the trigger cannot run: "Please select at least one
  // week day.", "Please select at least one month.", "Please select at least one
  // day of the month.", "Please select a week day.", or an interval out of range.
  void Validate() const;

  // The readable schedule: "At 02:30 every day, starting 2026-12-14".
  QString Description() const;

  // Whether the trigger fires on the day (its start time aside).
  bool Matches(const QDate& day) const;
  // The first run strictly after the moment; invalid when none comes (a one-time
  // task in the past, at system start, a day that no checked month has).
  QDateTime NextRun(const QDateTime& after) const;

  // The five time fields of the cron line ("30 2 * * *"), or "@reboot".
  QString CronSchedule() const;
  // The shell test that must pass before the command runs, ending in " && ",
  // or empty when cron's fields say everything. `today` decides whether a start
  // date is still to come.
  QString CronGuard(const QDate& today) const;

  // The bit of a date's weekday (Sunday 1 … Saturday 64).
  static int WeekDayBit(const QDate& day);
  // Days since 1970-01-01.
  static qint64 DayNumber(const QDate& day);
};

// The trigger kinds of the wizard's list, in order, as shown (spelled as the
// designed list spells them): "One time only", "Daily", "Weekly", "Monthly",
// "When my computer starts". A monthly trigger is MonthlyDate or MonthlyDow by
// the wizard's "The" choice.
QStringList TriggerKindNames();
// The list index of a kind (MonthlyDow shares "Monthly").
int TriggerKindIndex(TTriggerKind kind);
