// TMemoryLogAppender: line format and the trim on every 1,001st append.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "logging/logger.h"
#include "logging/memory_log_appender.h"

namespace {

// Unlike the file line, the memory line has an unbracketed timestamp followed by a tab, then the
// tag and message, with no CRLF at the end.
const QRegularExpression kMemoryLine(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\t\\[error\\]\\tdisk full$"));

TEST(MemoryLogAppender, KeepsTimestampTabTagMessage) {
  TLogger logger;
  TMemoryLogAppender memory;
  logger.AddAppender(&memory);
  logger.Error(QStringLiteral("disk full"));
  EXPECT_TRUE(kMemoryLine.match(memory.GetText()).hasMatch()) << memory.GetText().toStdString();
}

TEST(MemoryLogAppender, JoinsLinesWithCrLfAndClears) {
  TMemoryLogAppender memory;
  memory.Append(QStringLiteral("one"));
  memory.Append(QStringLiteral("two"));
  // Lines are joined with CRLF and have no trailing one, so two appends split into exactly two
  // parts.
  const QStringList lines = memory.GetText().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tone")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\ttwo")));
  memory.Clear();
  EXPECT_TRUE(memory.GetText().isEmpty());
}

// Each line is a 100-character body. The timestamp and tag push every line past that, so 1000
// lines far exceed a 1024 limit.
const QString kLongText = QString(100, QLatin1Char('x'));

TEST(MemoryLogAppender, HoldsEverythingForOneThousandAppends) {
  TMemoryLogAppender memory;
  memory.SetMaxLength(1024);
  // Through 1000 appends no length check has run, so all the text is kept, joined by 999
  // separators.
  for (int i = 0; i < 1000; ++i) memory.Append(kLongText);
  EXPECT_GT(memory.GetText().size(), 1024);
  EXPECT_EQ(memory.GetText().count(QStringLiteral("\r\n")), 999);
}

TEST(MemoryLogAppender, The1001stAppendCutsToExactlyTheLimit) {
  TMemoryLogAppender memory;
  memory.SetMaxLength(1024);
  // The 1001st append runs the check. The text is cut to exactly the limit, keeping its end and
  // starting with a six-dot mark.
  for (int i = 0; i < 1000; ++i) memory.Append(kLongText);
  memory.Append(QStringLiteral("last"));
  const QString text = memory.GetText();
  EXPECT_EQ(text.size(), 1024);
  EXPECT_TRUE(text.startsWith(QStringLiteral("......")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\tlast")));
}

TEST(MemoryLogAppender, ChecksAgainOnlyAfterAnother1001Appends) {
  TMemoryLogAppender memory;
  memory.SetMaxLength(1024);
  for (int i = 0; i < 1001; ++i) memory.Append(kLongText);
  ASSERT_EQ(memory.GetText().size(), 1024);
  // The count restarts after each check. After 1000 more appends the text is over the limit again,
  // and only the next append cuts it.
  for (int i = 0; i < 1000; ++i) memory.Append(kLongText);
  EXPECT_GT(memory.GetText().size(), 1024);
  memory.Append(kLongText);
  EXPECT_EQ(memory.GetText().size(), 1024);
}

TEST(MemoryLogAppender, ShortTextIsNotCut) {
  TMemoryLogAppender memory;
  memory.SetMaxLength(1024 * 1024);
  // 1001 one-character lines stay under 1 MiB, so the check runs but cuts nothing and leaves 1000
  // separators.
  for (int i = 0; i < 1001; ++i) memory.Append(QStringLiteral("x"));
  EXPECT_FALSE(memory.GetText().startsWith(QStringLiteral("......")));
  EXPECT_EQ(memory.GetText().count(QStringLiteral("\r\n")), 1000);
}

TEST(MemoryLogAppender, ZeroMaxLengthNeverCuts) {
  TMemoryLogAppender memory;
  // With no limit set, 2002 appends pass two checks and still keep every line.
  for (int i = 0; i < 2002; ++i) memory.Append(kLongText);
  EXPECT_EQ(memory.GetText().count(QStringLiteral("\r\n")), 2001);
}

TEST(MemoryLogAppender, TinyLimitKeepsOnlyTheMark) {
  TMemoryLogAppender memory;
  // With a limit of 3, smaller than the six-dot mark, only the mark is left, so the result is
  // longer than the limit.
  memory.SetMaxLength(3);
  for (int i = 0; i < 1001; ++i) memory.Append(kLongText);
  EXPECT_EQ(memory.GetText(), QStringLiteral("......"));
}

}  // namespace
