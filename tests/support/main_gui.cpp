#include <gtest/gtest.h>

#include <QApplication>

#include "private_home.h"

// The test main of the user-interface tests: a QApplication (offscreen platform,
// set by CTest), with HOME and the XDG folders private as in every test.
int main(int argc, char** argv) {
  testsupport::UsePrivateHome();
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
