// TLogger and the logger registry: thresholds, tags, order, removal.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "logging/log.h"
#include "logging/log_appender.h"
#include "logging/logger.h"

namespace {

// Records what it receives, without timestamps.
class RecordingAppender : public TLogAppender {
 public:
  // The sink is optional. When it is given, each Append also records this appender's name in the
  // shared list, so a test can see the order of calls across several appenders.
  explicit RecordingAppender(QStringList* sink = nullptr, QString name = {})
      : sink_(sink), name_(std::move(name)) {}
  // The logger passes the level tag plus the message, with no timestamp, so tests can compare the
  // text exactly.
  void Append(const QString& text) override {
    received.append(text);
    if (sink_) sink_->append(name_);
  }
  QStringList received;

 private:
  QStringList* sink_;
  QString name_;
};

// This picks which of the appender's three threshold setters the case calls.
enum class Threshold { Debug, Info, Error };

struct ThresholdCase {
  Threshold threshold;
  int level;
  bool received;
};

class AppenderThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(AppenderThreshold, PassesOnlyLevelsThatReachIt) {
  TLogger logger;
  RecordingAppender appender;
  switch (GetParam().threshold) {
    case Threshold::Debug:
      appender.SetDebugLevel();
      break;
    case Threshold::Info:
      appender.SetInfoLevel();
      break;
    case Threshold::Error:
      appender.SetErrorLevel();
      break;
  }
  logger.AddAppender(&appender);
  // The raw int level is compared with the appender's threshold before Append is called.
  logger.Log(GetParam().level, QStringLiteral("m"));
  EXPECT_EQ(appender.received.size(), GetParam().received ? 1 : 0);
}

// Info passes levels 1 and 2 but not 0. Error passes 3 and 4 but not 1 or 2. The last case shows
// that filtering uses the number, not the tag.
INSTANTIATE_TEST_SUITE_P(Cases, AppenderThreshold,
                         ::testing::Values(ThresholdCase{Threshold::Debug, 0, true},
                                           ThresholdCase{Threshold::Info, 0, false},
                                           ThresholdCase{Threshold::Info, 1, true},
                                           ThresholdCase{Threshold::Info, 2, true},
                                           ThresholdCase{Threshold::Error, 1, false},
                                           ThresholdCase{Threshold::Error, 2, false},
                                           ThresholdCase{Threshold::Error, 3, true},
                                           ThresholdCase{Threshold::Error, 4, true},
                                           // level 7 is tagged as debug but still compares as 7
                                           ThresholdCase{Threshold::Error, 7, true}));

TEST(Logger, NewAppenderHasTheDebugThreshold) {
  RecordingAppender appender;
  // A new appender starts at the Debug threshold, so it receives every level.
  EXPECT_EQ(appender.Level(), TLogLevel::Debug);
}

TEST(Logger, ShortcutsTagTheirLevel) {
  TLogger logger;
  RecordingAppender appender;
  logger.AddAppender(&appender);
  logger.Debug(QStringLiteral("a"));
  logger.Info(QStringLiteral("b"));
  logger.Error(QStringLiteral("c"));
  logger.Log(TLogLevel::Warn, QStringLiteral("d"));
  logger.Log(TLogLevel::Fatal, QStringLiteral("e"));
  // Each shortcut and each Log call produces its level's tag followed directly by the message.
  EXPECT_EQ(appender.received,
            (QStringList{"[debug]\ta", "[info]\tb", "[error]\tc", "[warn]\td", "[fatal]\te"}));
}

TEST(Logger, LevelSevenIsTaggedDebug) {
  TLogger logger;
  RecordingAppender appender;
  logger.AddAppender(&appender);
  logger.Log(7, QStringLiteral("odd"));
  EXPECT_EQ(appender.received, QStringList{QStringLiteral("[debug]\todd")});
}

TEST(Logger, CallsAppendersInTheOrderAddedWithoutDeduplication) {
  TLogger logger;
  QStringList order;
  RecordingAppender first(&order, QStringLiteral("first"));
  RecordingAppender second(&order, QStringLiteral("second"));
  logger.AddAppender(&first);
  logger.AddAppender(&second);
  // Adding first a second time gives it a second entry, so it receives the message twice, once at
  // each position.
  logger.AddAppender(&first);
  logger.Info(QStringLiteral("x"));
  EXPECT_EQ(order, (QStringList{"first", "second", "first"}));
}

// Fails every append, like a file appender on an unwritable path.
class FailingAppender : public TLogAppender {
 public:
  // This throws on every call, so any message that reaches it fails.
  void Append(const QString&) override { throw std::runtime_error("log file gone"); }
};

TEST(Logger, AFailingAppenderDoesNotKeepTheMessageFromTheOthers) {
  TLogger logger;
  FailingAppender file;
  RecordingAppender standardError;
  // The failing appender is added first, so the check below shows the logger still reaches the
  // later appender before the exception gets to the caller.
  logger.AddAppender(&file);
  logger.AddAppender(&standardError);
  EXPECT_THROW(
      {
        try {
          logger.Error(QStringLiteral("why the run failed"));
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "log file gone");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(standardError.received, QStringList{QStringLiteral("[error]\twhy the run failed")});
}

TEST(Logger, RemovedAppenderReceivesNothing) {
  TLogger logger;
  RecordingAppender kept;
  RecordingAppender released;
  logger.AddAppender(&kept);
  logger.AddAppender(&released);
  logger.Info(QStringLiteral("before"));
  // After removal, released keeps only "before", while kept has received both messages.
  logger.RemoveAppender(&released);
  logger.Info(QStringLiteral("after"));
  EXPECT_EQ(released.received, QStringList{QStringLiteral("[info]\tbefore")});
  EXPECT_EQ(kept.received.size(), 2);
}

TEST(LogRegistry, SameNameGivesTheSameLoggerWithoutRegardToCase) {
  // Names are matched without regard to case, and a named logger is distinct from the default one.
  TLogger& cmdline = TLog::GetLogger(QStringLiteral("cmdline"));
  EXPECT_EQ(&cmdline, &TLog::GetLogger(QStringLiteral("cmdline")));
  EXPECT_EQ(&cmdline, &TLog::GetLogger(QStringLiteral("CmdLine")));
  EXPECT_NE(&cmdline, &TLog::GetLogger());
}

TEST(LogRegistry, DefaultLoggerIsGlobal) {
  // The default logger is the one named Global, in any case.
  EXPECT_EQ(&TLog::GetLogger(), &TLog::GetLogger(QStringLiteral("Global")));
  EXPECT_EQ(&TLog::GetLogger(), &TLog::GetLogger(QStringLiteral("GLOBAL")));
}

}  // namespace
