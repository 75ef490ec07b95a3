#pragma once
// Declares the errors a test provokes on purpose. Every test binary watches the log (ErrorWatch):
// an error logged during a test fails it unless an ExpectErrors in scope matches the line.
//
//   platform::test::ExpectErrors misspelt("has no method Nope");   // a regular expression, searched
//   object.SendMessage("Nope");
//
// The declaration must be met: at the end of its scope it fails the test when fewer than `atLeast`
// errors matched, so a test that stops provoking its error (or provokes another) shows.

#include <cstddef>
#include <regex>
#include <string>

namespace platform::test {

class ExpectErrors {
 public:
  explicit ExpectErrors(std::string pattern, int atLeast = 1);
  ~ExpectErrors();
  ExpectErrors(const ExpectErrors&) = delete;
  ExpectErrors& operator=(const ExpectErrors&) = delete;

  int Count() const;                               // matching errors so far
  bool Matches(const std::string& line) const;     // the pattern is found in the line

 private:
  friend class ErrorWatch;

  std::string pattern;
  std::regex expression;
  int atLeast = 1;
  int count = 0;                                   // guarded by the watch's lock
};

}  // namespace platform::test
