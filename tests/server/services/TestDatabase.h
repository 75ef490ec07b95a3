#pragma once
// A database of its own for one test: a SQLite file in a fresh temp folder, or a fresh schema on the
// PostgreSQL server named by PLOVANTIX_TEST_PG_URL. Both are removed again by the destructor.

#include <memory>
#include <string>

namespace server::services::test {

class TestDatabase {
 public:
  enum class Kind { Sqlite, Postgres };

  // Null for Postgres when PLOVANTIX_TEST_PG_URL is not set (the caller skips).
  static std::unique_ptr<TestDatabase> Make(Kind kind);
  ~TestDatabase();

  const std::string& Url() const { return url; }        // for OpenScoreStore / --database
  const std::string& Schema() const { return schema; }  // PostgreSQL schema ("public" for SQLite)
  const std::string& Dir() const { return dir; }        // a temp folder the test may use
  Kind GetKind() const { return kind; }

  static const char* SkipMessage();  // why a PostgreSQL test is skipped

 private:
  TestDatabase() = default;

  Kind kind = Kind::Sqlite;      // which back end
  std::string dir;               // temp folder, removed at the end
  std::string url;               // database URL
  std::string schema = "public"; // schema dropped at the end (PostgreSQL)
};

}  // namespace server::services::test
