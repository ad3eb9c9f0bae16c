/*
 * Turns a TTaskTrigger into the wizard's description, cron's five fields plus a shell guard, and a
 * day-by-day next-run search, all from the same bit sets. Matches judges single days, and NextRun
 * walks forward through days with it. CronSchedule narrows cron to candidate days, and CronGuard,
 * using the $t day number that kToday computes, rejects the days Matches would reject. Validate
 * checks the fields those methods rely on, such as the interval range and at least one chosen day
 * or month.
 */
#include "batch/task_trigger.h"

#include <QStringList>

#include "base/exception.h"

namespace {

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekNames[] = {"first", "second", "third", "fourth", "last"};
// Masks of the 12 month bits and the 31 month-day bits; all set means "*" in cron and "every
// month" in the description.
constexpr int kAllMonths = 0xFFF;
constexpr int kAllMonthDays = 0x7FFFFFFF;
// How far NextRun looks: a day 29 that only February has needs a leap year.
constexpr int kSearchDays = 366 * 9;

QString Time(const QTime& time) {
  return time.toString(QStringLiteral("HH:mm"));
}

QString Date(const QDate& date) {
  return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Mon, Wed, Sun in the week order of the wizard (Monday first).
QString WeekDayList(int bits) {
  QStringList names;
  // i runs from 1 to 7, and i % 7 maps 7 to bit 0 (Sunday), so Monday comes first and Sunday last.
  // Example: bits 1|2|8 give "Mon, Wed, Sun".
  for (int i = 1; i <= 7; ++i)
    if (bits & (1 << (i % 7))) names << QString::fromLatin1(kDayNames[i % 7]);
  return names.join(QStringLiteral(", "));
}

QString MonthList(int bits) {
  // All twelve month bits read as "every month", whatever the higher bits hold.
  if ((bits & kAllMonths) == kAllMonths) return QStringLiteral("every month");
  QStringList names;
  for (int i = 0; i < 12; ++i)
    if (bits & (1 << i)) names << QString::fromLatin1(kMonthNames[i]);
  return names.join(QStringLiteral(", "));
}

// The set bits as cron numbers ("1,3,5"); offset is the number of bit 0.
QString CronList(int bits, int count, int offset) {
  QStringList numbers;
  // Example: bits 0b10101 with count 7 give "0,2,4" at offset 0 and "1,3,5" at offset 1. Bits at
  // or above count are ignored, and no set bit gives an empty string.
  for (int i = 0; i < count; ++i)
    if (bits & (1 << i)) numbers << QString::number(i + offset);
  return numbers.join(QLatin1Char(','));
}

QString CronMonths(int bits) {
  return (bits & kAllMonths) == kAllMonths ? QStringLiteral("*") : CronList(bits, 12, 1);
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days and a
// Sunday steps back 6.
QDate MondayOf(const QDate& day) {
  return day.addDays(1 - day.dayOfWeek());
}

// Today's day number in local time, as the guard computes it.
const QString kToday = QStringLiteral("t=$(( $(date -u -d \"$(date +%F)\" +%s) / 86400 )); ");

}  // namespace

// QDate gives Sunday 7, and 7 % 7 = 0 makes it bit 1, which lines up with cron's Sunday 0 in
// CronList.
int TTaskTrigger::WeekDayBit(const QDate& day) {
  return 1 << (day.dayOfWeek() % 7);
}

qint64 TTaskTrigger::DayNumber(const QDate& day) {
  return QDate(1970, 1, 1).daysTo(day);
}

void TTaskTrigger::Validate() const {
  if (Kind != TTriggerKind::AtSystemStart && (!StartDate.isValid() || !StartTime.isValid()))
    throw Exception(QStringLiteral("Please enter the start date and time."));
  switch (Kind) {
    case TTriggerKind::Daily:
      if (Interval < 1 || Interval > 255)
        throw Exception(QStringLiteral("The number of days must be between 1 and 255."));
      break;
    case TTriggerKind::Weekly:
      if (Interval < 1 || Interval > 52)
        throw Exception(QStringLiteral("The number of weeks must be between 1 and 52."));
      if ((WeekDays & 0x7F) == 0)
        throw Exception(QStringLiteral("Please select at least one week day."));
      break;
    case TTriggerKind::MonthlyDate:
      if ((MonthDays & kAllMonthDays) == 0)
        throw Exception(QStringLiteral("Please select at least one day of the month."));
      // A day-number trigger falls through so it also needs at least one month.
      [[fallthrough]];
    case TTriggerKind::MonthlyDow:
      if ((Months & kAllMonths) == 0)
        throw Exception(QStringLiteral("Please select at least one month."));
      // WeekDay & (WeekDay - 1) is nonzero when more than one bit is set, so exactly one weekday
      // is required: 4 & 3 = 0 passes, while 6 & 5 = 4 is refused.
      if (Kind == TTriggerKind::MonthlyDow &&
          (Week < 1 || Week > 5 || (WeekDay & 0x7F) == 0 || (WeekDay & (WeekDay - 1)) != 0))
        throw Exception(QStringLiteral("Please select a week day."));
      break;
    default:
      break;
  }
}

QString TTaskTrigger::Description() const {
  const QString at = QStringLiteral("At ") + Time(StartTime);
  const QString starting = QStringLiteral(", starting ") + Date(StartDate);
  switch (Kind) {
    case TTriggerKind::Once:
      return at + QStringLiteral(" on ") + Date(StartDate);
    case TTriggerKind::Daily:
      return at +
             (Interval == 1 ? QStringLiteral(" every day")
                            : QStringLiteral(" every %1 days").arg(Interval)) +
             starting;
    case TTriggerKind::Weekly:
      return at + QStringLiteral(" every ") + WeekDayList(WeekDays) +
             (Interval == 1 ? QStringLiteral(" of every week")
                            : QStringLiteral(" of every %1 weeks").arg(Interval)) +
             starting;
    case TTriggerKind::MonthlyDate:
      return at + QStringLiteral(" on day ") +
             CronList(MonthDays, 31, 1).replace(QLatin1Char(','), QStringLiteral(", ")) +
             QStringLiteral(" of ") + MonthList(Months) + starting;
    case TTriggerKind::MonthlyDow:
      // Week is clamped to 1..5 so an out-of-range value still indexes kWeekNames.
      return at + QStringLiteral(" on the ") +
             QString::fromLatin1(kWeekNames[qBound(1, Week, 5) - 1]) + QLatin1Char(' ') +
             WeekDayList(WeekDay) + QStringLiteral(" of ") + MonthList(Months) + starting;
    case TTriggerKind::AtSystemStart:
      return QStringLiteral("Run at system startup");
  }
  return QString();
}

bool TTaskTrigger::Matches(const QDate& day) const {
  // Days before the start never match, and no day matches a system-start trigger.
  if (!day.isValid() || Kind == TTriggerKind::AtSystemStart || day < StartDate) return false;
  switch (Kind) {
    case TTriggerKind::Once:
      return day == StartDate;
    case TTriggerKind::Daily:
      // Example: with Interval 3, the days 3, 6 and 9 after the start match, while day 4 (4 % 3 =
      // 1) does not.
      return StartDate.daysTo(day) % Interval == 0;
    case TTriggerKind::Weekly:
      // Weeks count from the Monday of the start week, the same base the cron guard uses; with
      // Interval 2, checked days in weeks 0, 2, 4 … after that Monday match.
      return (WeekDays & WeekDayBit(day)) && (MondayOf(StartDate).daysTo(day) / 7) % Interval == 0;
    case TTriggerKind::MonthlyDate:
      return (Months & (1 << (day.month() - 1))) && (MonthDays & (1 << (day.day() - 1)));
    case TTriggerKind::MonthlyDow: {
      if (!(Months & (1 << (day.month() - 1))) || !(WeekDay & WeekDayBit(day))) return false;
      // Week 5 means last: the day matches when the same weekday a week later falls in another
      // month. Otherwise days 1–7 are week 1, 8–14 week 2, and so on; day 15 gives 14 / 7 + 1 = 3.
      if (Week >= 5) return day.addDays(7).month() != day.month();
      return (day.day() - 1) / 7 + 1 == Week;
    }
    case TTriggerKind::AtSystemStart:
      break;
  }
  return false;
}

QDateTime TTaskTrigger::NextRun(const QDateTime& after) const {
  // Interval must be positive because Matches divides by it for daily and weekly triggers.
  if (Kind == TTriggerKind::AtSystemStart || !StartDate.isValid() || !StartTime.isValid() ||
      Interval < 1)
    return {};
  // Seconds are dropped to match cron's minute precision.
  const QTime time(StartTime.hour(), StartTime.minute());
  // The search starts at the later of the moment's day and the start date. A match whose time is
  // not after the moment is skipped, and a one-time trigger stops at its single day.
  QDate day = std::max(after.date(), StartDate);
  for (int i = 0; i < kSearchDays; ++i, day = day.addDays(1)) {
    if (!Matches(day)) continue;
    const QDateTime run(day, time);
    if (run > after) return run;
    if (Kind == TTriggerKind::Once) break;
  }
  return {};
}

QString TTaskTrigger::CronSchedule() const {
  const QString minuteHour = QStringLiteral("%1 %2 ").arg(StartTime.minute()).arg(StartTime.hour());
  switch (Kind) {
    case TTriggerKind::Once:
      // Day and month of the start date; the year is left to the guard.
      return minuteHour + QStringLiteral("%1 %2 *").arg(StartDate.day()).arg(StartDate.month());
    case TTriggerKind::Daily:
      return minuteHour + QStringLiteral("* * *");
    case TTriggerKind::Weekly:
      // Weekday bits map straight to cron numbers 0 (Sunday) to 6.
      return minuteHour + QStringLiteral("* * ") + CronList(WeekDays, 7, 0);
    case TTriggerKind::MonthlyDate:
      return minuteHour +
             ((MonthDays & kAllMonthDays) == kAllMonthDays ? QStringLiteral("*")
                                                           : CronList(MonthDays, 31, 1)) +
             QLatin1Char(' ') + CronMonths(Months) + QStringLiteral(" *");
    case TTriggerKind::MonthlyDow:
      return minuteHour + QStringLiteral("* ") + CronMonths(Months) + QLatin1Char(' ') +
             CronList(WeekDay, 7, 0);
    case TTriggerKind::AtSystemStart:
      return QStringLiteral("@reboot");
  }
  return QString();
}

// $t is today's local date read as a UTC midnight and divided into days, the same numbering as
// DayNumber, so comparing it with the start needs no time-zone arithmetic.
QString TTaskTrigger::CronGuard(const QDate& today) const {
  const qint64 start = DayNumber(StartDate);
  const bool startToCome = StartDate > today;
  const QString fromStart = QStringLiteral("[ $t -ge %1 ] && ").arg(start);
  switch (Kind) {
    case TTriggerKind::Once:
      // Cron's fields name the day and month; the year is checked here.
      return QStringLiteral("[ \"$(date +%Y)\" = %1 ] && ").arg(StartDate.year());
    case TTriggerKind::Daily:
      if (Interval > 1)
        return kToday + fromStart +
               QStringLiteral("[ $(( (t - %1) % %2 )) -eq 0 ] && ").arg(start).arg(Interval);
      return startToCome ? kToday + fromStart : QString();
    // Example: the Monday of the start week is day 20000 and Interval is 2. t = 20009 gives 9 / 7
    // % 2 = 1 and is skipped; t = 20015 gives 15 / 7 % 2 = 0 and runs.
    case TTriggerKind::Weekly:
      // Weeks are counted from the Monday of the start date's week.
      if (Interval > 1)
        return kToday + fromStart +
               QStringLiteral("[ $(( (t - %1) / 7 % %2 )) -eq 0 ] && ")
                   .arg(DayNumber(MondayOf(StartDate)))
                   .arg(Interval);
      return startToCome ? kToday + fromStart : QString();
    case TTriggerKind::MonthlyDate:
      return startToCome ? kToday + fromStart : QString();
    case TTriggerKind::MonthlyDow: {
      // Cron's weekday field picks the day; the day of the month picks the week.
      const QString week =
          Week >= 5 ? QStringLiteral("[ $(date -d '7 days' +%-d) -le 7 ] && ")
                    : QStringLiteral("[ $(date +%-d) -ge %1 ] && [ $(date +%-d) -le %2 ] && ")
                          .arg((Week - 1) * 7 + 1)
                          .arg(Week * 7);
      // Example: Week 2 admits days 8 to 14. The last week admits a day whose date a week later is
      // 7 or below, that is, a date in the next month.
      return (startToCome ? kToday + fromStart : QString()) + week;
    }
    case TTriggerKind::AtSystemStart:
      break;
  }
  return QString();
}

// TriggerKindIndex returns positions in this list, so its order must stay the same.
QStringList TriggerKindNames() {
  return {QStringLiteral("One time only"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
          QStringLiteral("Monthly"), QStringLiteral("When my computer starts")};
}

int TriggerKindIndex(TTriggerKind kind) {
  switch (kind) {
    case TTriggerKind::Once:
      return 0;
    case TTriggerKind::Daily:
      return 1;
    case TTriggerKind::Weekly:
      return 2;
    case TTriggerKind::MonthlyDate:
    case TTriggerKind::MonthlyDow:
      return 3;
    case TTriggerKind::AtSystemStart:
      return 4;
  }
  // Reached only for a value outside the enum, which falls back to Daily's index.
  return 1;
}
