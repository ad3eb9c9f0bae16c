/*
 * Test main without Qt: a private home first, then every gtest test.
 */
#include <gtest/gtest.h>

#include "private_home.h"

int main(int argc, char** argv) {
  testsupport::UsePrivateHome();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
