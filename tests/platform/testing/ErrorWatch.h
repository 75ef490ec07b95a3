#pragma once
// The GoogleTest listener that makes logged errors fail tests. Installed by the test binaries' main
// (TestMain.cpp); it observes platform::Log and, for each error that no live ExpectErrors matches,
// adds a failure naming the line to the test that is running (or to the binary, outside a test).
// Errors logged on other threads (a server's worker) count for the test running at that moment.

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform::test {

class ExpectErrors;

class ErrorWatch : public ::testing::EmptyTestEventListener {
 public:
  static void Install();                           // appends the listener and starts observing the log

  void OnTestProgramStart(const ::testing::UnitTest&) override;
  void OnTestProgramEnd(const ::testing::UnitTest&) override;
  void OnTestEnd(const ::testing::TestInfo& info) override;

  // ExpectErrors registers itself while it lives; the newest declaration is asked first.
  static void Push(ExpectErrors* expectation);
  static void Pop(ExpectErrors* expectation);
  static int CountOf(const ExpectErrors* expectation);

 private:
  static void Observe(base::LogLevel level, std::string_view message);
};

}  // namespace platform::test
