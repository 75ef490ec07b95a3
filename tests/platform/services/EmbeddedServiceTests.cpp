/*
 * Starts real child processes through `EmbeddedService::Start` and checks their whole life: the
 * port and address they get, their end, and the error text when a start fails. The fixture gives
 * each test its own temp folder and options that point at the real service. Failure tests replace
 * the executable with small shell scripts, which write their process id to a file when the test
 * must check that the process is gone.
 */
#include "platform/services/EmbeddedService.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::services::test {
namespace {

class EmbeddedServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the six X's in place, so it needs a writable string, and `pattern` holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "plovantix-launcher-test.XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = dir + "/data";
    options.logFile = dir + "/service.log";
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw when something cannot be removed.
    std::filesystem::remove_all(dir, ignored);
  }

  // A stand-in executable: a script that ignores its flags and runs `body`.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }

  // Signal 0 only checks that the process exists. A zombie still exists, so false means it was
  // reaped as well as ended.
  static bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

  std::string dir;                      // temp folder of this test
  EmbeddedService::Options options;     // pointing at the real service
  std::string error;
};

TEST_F(EmbeddedServiceTest, StartsOnAFreeLoopbackPortAndStopsInTheDestructor) {
  // Declared outside the block, because the id is needed after the service object is gone.
  pid_t pid = 0;
  {
    auto service = EmbeddedService::Start(options, error);
    ASSERT_TRUE(service) << error;
    pid = service->Pid();
    EXPECT_GT(service->Port(), 0);
    EXPECT_EQ(service->BaseUrl(), "http://127.0.0.1:" + std::to_string(service->Port()) + "/");
    EXPECT_TRUE(std::filesystem::exists(options.dataDir + "/plovantix-services.sqlite3"));
    EXPECT_TRUE(Alive(pid));
  }
  EXPECT_FALSE(Alive(pid));  // stopped and reaped, not left as a zombie
}

TEST_F(EmbeddedServiceTest, TwoInstancesGetDifferentPorts) {
  auto first = EmbeddedService::Start(options, error);
  ASSERT_TRUE(first) << error;
  options.dataDir = dir + "/other";
  auto second = EmbeddedService::Start(options, error);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(first->Port(), second->Port());
  EXPECT_EQ(first->Stop(), 0);  // SIGTERM ends it cleanly
  // A second stop finds nothing running and returns -1 rather than an exit status.
  EXPECT_EQ(first->Stop(), -1);
}

TEST_F(EmbeddedServiceTest, ReportsAProgramThatCannotRunOrEndsAtStart) {
  options.executable = dir + "/missing-program";
  EXPECT_FALSE(EmbeddedService::Start(options, error));
  EXPECT_NE(error.find("cannot run"), std::string::npos) << error;
  // The script's exit code 3 must turn up in the error as "status 3".
  options.executable = Script("fails", "echo broken >&2; exit 3");
  EXPECT_FALSE(EmbeddedService::Start(options, error));
  EXPECT_NE(error.find("status 3"), std::string::npos) << error;
}

TEST_F(EmbeddedServiceTest, GivesUpOnAProgramThatNeverAnswersAndStopsIt) {
  const std::string pidFile = dir + "/pid";
  // `exec` makes the sleep take over the shell's process, so the id written by `$$` is that of the
  // process that must be stopped.
  options.executable = Script("silent", "echo $$ > " + pidFile + "; exec sleep 60");
  options.startTimeout = std::chrono::milliseconds(300);
  EXPECT_FALSE(EmbeddedService::Start(options, error));
  EXPECT_NE(error.find("did not answer"), std::string::npos) << error;
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(Alive(pid));
}

TEST_F(EmbeddedServiceTest, KillsAProgramThatIgnoresSigterm) {
  const std::string pidFile = dir + "/pid";
  // The shell ignores SIGTERM and loops without end. After 300 ms without an answer it gets 200 ms
  // to stop, so that only a kill can end it.
  options.executable = Script("stubborn", "echo $$ > " + pidFile + "; trap '' TERM; while :; do sleep 0.05; done");
  options.startTimeout = std::chrono::milliseconds(300);
  options.stopTimeout = std::chrono::milliseconds(200);
  EXPECT_FALSE(EmbeddedService::Start(options, error));
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(Alive(pid));  // killed after the stop time and reaped
}

}  // namespace
}  // namespace platform::services::test
