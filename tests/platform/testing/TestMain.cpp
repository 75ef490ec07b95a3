// The main of every test binary: GoogleTest's, with the watch that fails tests on unexpected errors.
#include "tests/platform/testing/ErrorWatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  platform::test::ErrorWatch::Install();
  return RUN_ALL_TESTS();
}
