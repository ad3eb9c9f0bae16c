/*
 * Writes and reads the marker comment that carries every field of a scheduled task, and builds the
 * shell and cron texts for its command. MarkerLine writes key=value pairs with texts escaped by
 * Quoted, and ParseMarker reads them back through ReadPairs. Both map trigger kinds through the
 * same kKindNames table. SplitParameters and AppendParameter follow one quoting convention, so a
 * word added by AppendParameter is meant to split back out as one word.
 */
#include "batch/scheduled_task.h"

#include <QRegularExpression>

#include "base/exception.h"

namespace {

const QString kMarker = QStringLiteral("# Tarvelo task ");

struct TKindName {
  TTriggerKind Kind;
  const char* Name;
};
// Both directions search this table, so a kind missing here is written as "daily".
constexpr TKindName kKindNames[] = {{TTriggerKind::Once, "once"},
                                    {TTriggerKind::Daily, "daily"},
                                    {TTriggerKind::Weekly, "weekly"},
                                    {TTriggerKind::MonthlyDate, "monthly-date"},
                                    {TTriggerKind::MonthlyDow, "monthly-dow"},
                                    {TTriggerKind::AtSystemStart, "boot"}};

// Backslashes are doubled before quotes are escaped, because the other order would also double the
// backslash just added for a quote. Example: a"b becomes "a\"b".
QString Quoted(const QString& value) {
  QString text = value;
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), "\\\"");
  return QLatin1Char('"') + text + QLatin1Char('"');
}

void CheckOneLine(const QString& text, const char* what) {
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
    throw Exception(
        QStringLiteral("The %1 can not contain a line break.").arg(QString::fromLatin1(what)));
}

// key=value pairs; a value is a bare word or a double-quoted text with \" and \\.
QHash<QString, QString> ReadPairs(const QString& text) {
  QHash<QString, QString> pairs;
  qsizetype i = 0;
  const qsizetype n = text.size();
  // Example: name="x \"y\"" kind=daily gives name = x "y" and kind = daily. A repeated key keeps
  // its last value, and text with no further '=' ends the scan.
  while (i < n) {
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    const qsizetype eq = text.indexOf(QLatin1Char('='), i);
    if (eq < 0) break;
    const QString key = text.mid(i, eq - i);
    i = eq + 1;
    QString value;
    if (i < n && text[i] == QLatin1Char('"')) {
      for (++i; i < n && text[i] != QLatin1Char('"'); ++i) {
        // A backslash takes the next character literally, whatever it is; a backslash that is the
        // last character is kept as it is.
        if (text[i] == QLatin1Char('\\') && i + 1 < n) ++i;
        value += text[i];
      }
      ++i;  // the closing quote
    } else {
      while (i < n && text[i] != QLatin1Char(' ')) value += text[i++];
    }
    pairs.insert(key, value);
  }
  return pairs;
}

}  // namespace

void TScheduledTask::Validate() const {
  if (Name.trimmed().isEmpty()) throw Exception(QStringLiteral("Please enter the task name."));
  CheckOneLine(Name, "task name");
  CheckOneLine(Creator, "creator");
  CheckOneLine(Comment, "comment");
  CheckOneLine(ApplicationName, "program name");
  CheckOneLine(Parameters, "parameters text");
  CheckOneLine(WorkingDirectory, "working directory");
  if (ApplicationName.trimmed().isEmpty())
    throw Exception(QStringLiteral("Please enter the program to run."));
  Trigger.Validate();
}

QString TScheduledTask::MarkerLine() const {
  // Falls back to "daily" when the trigger's kind is not in kKindNames.
  const char* kind = "daily";
  for (const TKindName& entry : kKindNames)
    if (entry.Kind == Trigger.Kind) kind = entry.Name;
  return kMarker + QStringLiteral("id=") + Id + QStringLiteral(" name=") + Quoted(Name) +
         QStringLiteral(" creator=") + Quoted(Creator) + QStringLiteral(" comment=") +
         Quoted(Comment) + QStringLiteral(" program=") + Quoted(ApplicationName) +
         QStringLiteral(" parameters=") + Quoted(Parameters) + QStringLiteral(" workdir=") +
         Quoted(WorkingDirectory) + QStringLiteral(" kind=") + QString::fromLatin1(kind) +
         QStringLiteral(" date=") + Trigger.StartDate.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(" time=") + Trigger.StartTime.toString(QStringLiteral("HH:mm")) +
         QStringLiteral(" interval=%1 weekdays=%2 monthdays=%3 months=%4 week=%5 weekday=%6")
             .arg(Trigger.Interval)
             .arg(Trigger.WeekDays)
             .arg(Trigger.MonthDays)
             .arg(Trigger.Months)
             .arg(Trigger.Week)
             .arg(Trigger.WeekDay);
}

bool TScheduledTask::IsMarker(const QString& line) {
  // MarkerLine always puts id= first, so this prefix tells task markers from other comment lines.
  return line.startsWith(kMarker + QStringLiteral("id="));
}

bool TScheduledTask::ParseMarker(const QString& line, TScheduledTask& task) {
  if (!IsMarker(line)) return false;
  const QHash<QString, QString> pairs = ReadPairs(line.mid(kMarker.size()));
  static const QRegularExpression kId(QStringLiteral("^[0-9a-f]{16}$"));
  // The task is reset before any check, so a false return after this point leaves it holding what
  // was read so far.
  task = TScheduledTask();
  task.Id = pairs.value(QStringLiteral("id"));
  // Exactly 16 lowercase hex digits; uppercase, shorter or longer ids make the line no marker.
  if (!kId.match(task.Id).hasMatch()) return false;
  task.Name = pairs.value(QStringLiteral("name"));
  task.Creator = pairs.value(QStringLiteral("creator"));
  task.Comment = pairs.value(QStringLiteral("comment"));
  task.ApplicationName = pairs.value(QStringLiteral("program"));
  task.Parameters = pairs.value(QStringLiteral("parameters"));
  task.WorkingDirectory = pairs.value(QStringLiteral("workdir"));
  const QString kind = pairs.value(QStringLiteral("kind"));
  bool known = false;
  for (const TKindName& entry : kKindNames)
    if (kind == QLatin1String(entry.Name)) {
      task.Trigger.Kind = entry.Kind;
      known = true;
    }
  if (!known) return false;
  TTaskTrigger& t = task.Trigger;
  // A missing or malformed date or time gives an invalid QDate or QTime, and the parse still
  // succeeds.
  t.StartDate =
      QDate::fromString(pairs.value(QStringLiteral("date")), QStringLiteral("yyyy-MM-dd"));
  t.StartTime = QTime::fromString(pairs.value(QStringLiteral("time")), QStringLiteral("HH:mm"));
  // Missing or non-numeric values take the fallback: 1 for interval and week, 0 for the rest.
  auto number = [&pairs](const char* key, int fallback) {
    bool ok = false;
    const int value = pairs.value(QString::fromLatin1(key)).toInt(&ok);
    return ok ? value : fallback;
  };
  t.Interval = number("interval", 1);
  t.WeekDays = number("weekdays", 0);
  t.MonthDays = number("monthdays", 0);
  t.Months = number("months", 0);
  t.Week = number("week", 1);
  t.WeekDay = number("weekday", 0);
  // Enabled is not in the marker, so it keeps its default here.
  return true;
}

QString ShellQuote(const QString& text) {
  // "%" stands outside the single quotes, so that the "\%" cron needs never
  // follows a backslash of the text (cron would keep both and end the command).
  QString quoted = text;
  // Single quotes are replaced first so the quotes added around "%" are not escaped again.
  // Example: it's 5% becomes 'it'\''s 5'"%"''.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"))
      .replace(QLatin1Char('%'), QStringLiteral("'\"%\"'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QStringList SplitParameters(const QString& parameters) {
  QStringList words;
  QString word;
  bool inWord = false;
  bool quoted = false;
  // Example: a "b c" \"d gives three words: a, b c and "d. A pair of quotes with nothing between
  // them still makes an empty word.
  for (qsizetype i = 0; i < parameters.size(); ++i) {
    const QChar ch = parameters[i];
    if (ch == QLatin1Char('\\') && i + 1 < parameters.size() &&
        parameters[i + 1] == QLatin1Char('"')) {
      word += QLatin1Char('"');
      inWord = true;
      ++i;
    } else if (ch == QLatin1Char('"')) {
      quoted = !quoted;
      inWord = true;
    } else if ((ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) && !quoted) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (inWord) words << word;
  return words;
}

QString AppendParameter(const QString& parameters, const QString& word) {
  QString added = word;
  // An empty word is quoted too, giving "", which SplitParameters reads back as one empty word.
  if (added.isEmpty() || added.contains(QLatin1Char(' ')) || added.contains(QLatin1Char('\t')) ||
      added.contains(QLatin1Char('"')))
    added = QLatin1Char('"') + added.replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
            QLatin1Char('"');
  const QString trimmed = parameters.trimmed();
  // Blanks around the existing text are dropped, and a single blank joins it to the new word.
  return trimmed.isEmpty() ? added : trimmed + QLatin1Char(' ') + added;
}

QString CronEscape(const QString& command) {
  QString escaped = command;
  // Example: 50% off becomes 50\% off; no shell quoting is done here.
  return escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
}
