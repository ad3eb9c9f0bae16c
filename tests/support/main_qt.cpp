/*
 * Test main with a QCoreApplication that stays alive for the whole run, set up after a private
 * home.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "private_home.h"

int main(int argc, char** argv) {
  testsupport::UsePrivateHome();
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
