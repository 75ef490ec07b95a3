/*
 * Turns each logged error that no registered expectation matches into a GoogleTest failure. The
 * listener hooks the log when the test program starts and unhooks it at the end; in between,
 * Observe checks every error against the list that Push and Pop maintain. One mutex guards both
 * the list and the expectations' counts, since errors may arrive from other threads.
 */
#include "tests/platform/testing/ErrorWatch.h"

#include "tests/platform/testing/ExpectErrors.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace platform::test {
namespace {
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<ExpectErrors*>& Expectations() {
  static std::vector<ExpectErrors*> expectations;
  return expectations;
}
}  // namespace

void ErrorWatch::Install() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorWatch);  // GoogleTest owns it
}

void ErrorWatch::OnTestProgramStart(const ::testing::UnitTest&) { base::SetLogObserver(&ErrorWatch::Observe); }

void ErrorWatch::OnTestProgramEnd(const ::testing::UnitTest&) { base::SetLogObserver(nullptr); }

void ErrorWatch::OnTestEnd(const ::testing::TestInfo& info) {
  std::lock_guard guard(Lock());
  if (!Expectations().empty()) {
    // A declaration kept beyond its test (a static, a leaked fixture) would hide the next test's errors.
    std::fprintf(stderr, "%s.%s left %zu error expectation(s) in place\n", info.test_suite_name(), info.name(),
                 Expectations().size());
    Expectations().clear();
  }
}

void ErrorWatch::Push(ExpectErrors* expectation) {
  std::lock_guard guard(Lock());
  Expectations().push_back(expectation);
}

void ErrorWatch::Pop(ExpectErrors* expectation) {
  std::lock_guard guard(Lock());
  // Erasing a pointer that is not in the list changes nothing, as when OnTestEnd has already
  // cleared it.
  std::erase(Expectations(), expectation);
}

int ErrorWatch::CountOf(const ExpectErrors* expectation) {
  std::lock_guard guard(Lock());
  return expectation->count;
}

void ErrorWatch::Observe(base::LogLevel level, std::string_view message) {
  if (level != base::LogLevel::Error) return;
  const std::string line(message);
  {
    std::lock_guard guard(Lock());
    auto& expectations = Expectations();
    // The first match takes the error, so an older expectation with the same pattern does not
    // count it too.
    for (auto it = expectations.rbegin(); it != expectations.rend(); ++it) {
      if ((*it)->Matches(line)) {
        ++(*it)->count;
        return;
      }
    }
  }
  // Reported after the guard's scope has closed: the mutex is not recursive, so a report that led
  // back into this watch would otherwise block on it.
  ADD_FAILURE() << "an error was logged that the test does not expect: " << line
                << "\n(a test that provokes it on purpose declares it with platform::test::ExpectErrors)";
}

}  // namespace platform::test
