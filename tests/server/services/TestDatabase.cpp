/*
 * Gives each test its own temp folder and a database URL, and cleans up afterwards. Make only
 * chooses names and creates the folder; whoever opens the URL creates the database file or the
 * schema. The destructor drops the schema first and then deletes the folder, ignoring errors in
 * both.
 */
#include "tests/server/services/TestDatabase.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <random>

namespace server::services::test {

std::unique_ptr<TestDatabase> TestDatabase::Make(Kind kind) {
  const char* pgUrl = std::getenv("PLOVANTIX_TEST_PG_URL");
  if (kind == Kind::Postgres && (!pgUrl || !*pgUrl)) return nullptr;
  std::unique_ptr<TestDatabase> database(new TestDatabase());
  database->kind = kind;
  std::string pattern = (std::filesystem::temp_directory_path() / "plovantix-services-test.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return nullptr;
  database->dir = pattern;
  if (kind == Kind::Sqlite) {
    database->url = "sqlite:" + database->dir + "/scores.sqlite3";
  } else {
    // Process id, counter and random number together keep schema names apart when several tests or
    // test runs share one server.
    static std::atomic<int> counter{0};
    std::random_device random;
    database->url = pgUrl;
    database->schema = "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
                       std::to_string(random() % 100000);
  }
  return database;
}

TestDatabase::~TestDatabase() {
  if (kind == Kind::Postgres) {
    // An exception leaving a destructor would end the whole test program.
    try {
      pqxx::connection link(url);
      pqxx::nontransaction work(link);
      work.exec0("DROP SCHEMA IF EXISTS " + work.quote_name(schema) + " CASCADE");
    } catch (const std::exception&) {
      // A throw-away server: a schema left behind does no harm.
    }
  }
  std::error_code ignored;
  if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

const char* TestDatabase::SkipMessage() {
  return "PLOVANTIX_TEST_PG_URL is not set: start a server with scripts/start-test-postgres and export its URL "
         "to run the PostgreSQL tests";
}

}  // namespace server::services::test
