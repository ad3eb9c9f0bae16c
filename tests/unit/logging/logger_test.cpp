#include <gtest/gtest.h>

#include <QFile>

#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "logging/memory_log_appender.h"
#include "qt_test_support.h"

TEST(Logger, PlaceholderCompiles) {
  TLogger logger;
  TMemoryLogAppender memory;
  logger.AddAppender(&memory);
  logger.Info("x");
  EXPECT_TRUE(memory.GetText().endsWith("\t[info]\tx"));
}
