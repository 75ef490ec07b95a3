/*
 * Registers a regular expression with the log watch for the lifetime of one object, and fails the
 * test on destruction if too few errors matched.
 */
#include "tests/platform/testing/ExpectErrors.h"

#include "tests/platform/testing/ErrorWatch.h"

#include <gtest/gtest.h>

namespace platform::test {

ExpectErrors::ExpectErrors(std::string text, int least)
    : pattern(std::move(text)), expression(pattern), atLeast(least) {
  ErrorWatch::Push(this);
}

ExpectErrors::~ExpectErrors() {
  // Unregistered before the count is read, so no other thread can still raise it.
  ErrorWatch::Pop(this);
  const int seen = ErrorWatch::CountOf(this);
  if (seen < atLeast) {
    ADD_FAILURE() << "expected at least " << atLeast << " error(s) matching \"" << pattern << "\", saw " << seen;
  }
}

int ExpectErrors::Count() const { return ErrorWatch::CountOf(this); }

bool ExpectErrors::Matches(const std::string& line) const { return std::regex_search(line, expression); }

}  // namespace platform::test
