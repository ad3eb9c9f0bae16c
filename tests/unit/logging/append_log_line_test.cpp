// AppendLogLine and TFileLogAppender: the file line, empty names,
// unwritable paths, and the process-wide lock under concurrent writers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <thread>
#include <vector>

#include "base/exception.h"
#include "logging/append_log_line.h"
#include "logging/file_log_appender.h"
#include "logging/logger.h"
#include "qt_test_support.h"

namespace {

// A file that cannot be opened reads as an empty array, so a missing log fails the content checks
// instead of stopping the test.
QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The file appender's line is a bracketed timestamp with a colon before three-digit milliseconds,
// a space, the level tag with its trailing tab, the message and CRLF. The anchors require the file
// to hold exactly that one line.
const QRegularExpression kFileLine(QStringLiteral(
    "^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] \\[error\\]\\tdisk full\\r\\n$"));

TEST(FileLogAppender, WritesBracketedTimestampBlankTagMessageCrLf) {
  testsupport::TempFolder folder;
  const QString name = folder.file(QStringLiteral("run.log"));
  TLogger logger;
  TFileLogAppender appender(name);
  logger.AddAppender(&appender);
  logger.Error(QStringLiteral("disk full"));
  const QString text = QString::fromUtf8(ReadAll(name));
  EXPECT_TRUE(kFileLine.match(text).hasMatch()) << text.toStdString();
}

TEST(FileLogAppender, AppendsToAnExistingFile) {
  testsupport::TempFolder folder;
  const QString name = folder.file(QStringLiteral("run.log"));
  {
    // The existing content has no timestamp, so finding "kept" intact as the first line shows the
    // appends were added at the end and the file was not truncated.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept\r\n");
  }
  AppendLogLine(name, QStringLiteral("one"));
  AppendLogLine(name, QStringLiteral("two"));
  // Three lines that each end in CRLF split into four parts, the last one empty, so a size of 4
  // shows every append ended its line.
  const QStringList lines = QString::fromUtf8(ReadAll(name)).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("kept"));
  // AppendLogLine writes the closing bracket, a space and the message with no level tag, which is
  // why the line ends in "] one".
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] one")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] two")));
  EXPECT_TRUE(lines[3].isEmpty());
}

TEST(FileLogAppender, WritesUtf8) {
  testsupport::TempFolder folder;
  const QString name = folder.file(QStringLiteral("run.log"));
  // The text holds non-ASCII characters, so finding its UTF-8 bytes in the file shows the appender
  // encodes in UTF-8.
  AppendLogLine(name, QStringLiteral("Größe ✓"));
  EXPECT_TRUE(ReadAll(name).contains(QStringLiteral("Größe ✓").toUtf8()));
}

TEST(FileLogAppender, EmptyFileNameAcceptsMessagesAndWritesNothing) {
  testsupport::TempFolder folder;
  // An empty name must not become a file of the working folder.
  const QString previous = QDir::currentPath();
  // The working folder becomes the temp folder, so a file created from an empty name would land
  // there and show up in the listing below.
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  {
    TLogger logger;
    TFileLogAppender appender{QString()};
    logger.AddAppender(&appender);
    EXPECT_NO_THROW(logger.Error(QStringLiteral("nowhere")));
    EXPECT_NO_THROW(AppendLogLine(QString(), QStringLiteral("nowhere")));
  }
  QDir::setCurrent(previous);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

TEST(FileLogAppender, AnUnwritablePathRaisesToTheCallerNamingTheFile) {
  testsupport::TempFolder folder;
  // The parent folder does not exist, so opening the log file fails on the first message.
  const QString name = folder.file(QStringLiteral("missing-folder/run.log"));
  TLogger logger;
  TFileLogAppender appender(name);
  logger.AddAppender(&appender);
  try {
    logger.Error(QStringLiteral("lost"));
    // This line is reached only if Error returned without throwing.
    FAIL() << "no exception";
  } catch (const Exception& error) {
    // The message is "Can not write log file ", then the name, then a colon and the system's
    // reason.
    EXPECT_EQ(error.Message(),
              QStringLiteral("Can not write log file ") + name + ": No such file or directory");
  }
}

TEST(FileLogAppender, AFolderAsFileNameRaisesInOutError) {
  testsupport::TempFolder folder;
  // Passing an existing folder as the file name makes the open fail, and that failure surfaces as
  // EInOutError.
  EXPECT_THROW(AppendLogLine(folder.path(), QStringLiteral("x")), EInOutError);
}

TEST(AppendLogLine, ConcurrentWritersNeverInterleave) {
  testsupport::TempFolder folder;
  const QString name = folder.file(QStringLiteral("shared.log"));
  constexpr int kThreads = 8;
  constexpr int kLines = 100;
  // Lines longer than the C library's buffer, so an unlocked writer would split them.
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&name, t] {
      // Each thread fills its lines with its own letter, 'a' for t = 0 through 'h' for t = 7, so
      // any line with two letters shows that writes interleaved.
      const QString body(20000, QChar(QLatin1Char('a' + t)));
      for (int i = 0; i < kLines; ++i) AppendLogLine(name, body);
    });
  }
  for (std::thread& writer : writers) writer.join();

  const QStringList lines = QString::fromUtf8(ReadAll(name)).split(QStringLiteral("\r\n"));
  // The 8 × 100 = 800 lines each end in CRLF, which leaves one empty part after the last one,
  // giving 801.
  ASSERT_EQ(lines.size(), kThreads * kLines + 1);
  // The backreference \1{19999} requires all 20000 characters after the timestamp to repeat the
  // first letter, and the ^ and $ anchors reject any extra text.
  const QRegularExpression whole(
      QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] ([a-h])\\1{19999}$"));
  for (int i = 0; i < kThreads * kLines; ++i)
    ASSERT_TRUE(whole.match(lines[i]).hasMatch()) << "line " << i << " is mixed";
}

}  // namespace
