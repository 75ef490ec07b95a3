// The web service's requests as its HTTP layer hands them over: the input is up to eight requests,
// each "<method byte><target>\0<body>\0", on a fresh leaderboard. Every reply is one the game can
// read: a known status, and a list whose every line holds exactly name;picture;figure.
#include "server/services/DailyCatalogue.h"
#include "server/services/RequestHandler.h"
#include "server/services/ScoreStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {
// Requests cut from the input go through one handler, backed by a score database made anew for
// each run and by this catalogue, which is loaded once per process. Every reply must have a status
// from 200 to 599, and replies to score and data targets also go through the list check. The first
// breach prints the target and reply, then aborts.
const server::services::DailyCatalogue& Catalogue() {
  static const server::services::DailyCatalogue catalogue = [] {
    std::string error;
    auto loaded = server::services::DailyCatalogue::LoadFile(std::string(fuzz::ContentDir()) + "/services/catalogue.json", error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return catalogue;
}

[[noreturn]] void Fail(const char* what, std::string_view target, const server::services::HttpReply& reply) {
  // The target is a view into the input with no terminator of its own, so its length is passed
  // along.
  std::fprintf(stderr, "%s: %.*s -> %d %s\n", what, static_cast<int>(target.size()), target.data(), reply.status,
               reply.body.c_str());
  std::abort();
}

void CheckList(std::string_view target, const server::services::HttpReply& reply) {
  // Errors and the literal "null" are valid replies without a list.
  if (reply.status != 200 || reply.body == "null") return;
  std::string_view body = reply.body;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    const std::string_view line = body.substr(0, end);
    // Two separators make three fields: "a;b;5" passes, "a;b;c;5" aborts.
    if (std::count(line.begin(), line.end(), ';') != 2 || line.find('\r') != std::string_view::npos) {
      Fail("a list line the game would split wrongly", target, reply);
    }
    // The last line may lack a newline; the whole rest is then removed, which ends the loop.
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
  }
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  const std::string path = fuzz::ScratchDir() + "/scores.db";
  std::error_code ec;
  // SQLite's side files go too, since a leftover journal could bring an earlier run's rows back
  // into the new database. The error code is ignored because the files may not exist.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
  server::services::StoreSettings settings;
  settings.url = "sqlite:" + path;
  settings.connections = 1;
  std::string error;
  const auto store = server::services::OpenScoreStore(settings, error);
  if (!store) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  // The clock is pinned to one day number, so a given input meets the same day in each run.
  const server::services::RequestHandler handler(*store, fuzz::Catalogue(), [] { return std::int64_t{20809}; }, {});

  fuzz::FuzzInput input(data, size);
  for (int request = 0; request < 8 && !input.Empty(); ++request) {
    static const char* const kMethods[] = {"POST", "GET", "PUT", "HEAD", "post", ""};
    const char* method = kMethods[input.Byte() % 6];
    const std::string_view target = input.Piece('\0');
    const std::string_view body = input.Piece('\0');
    const server::services::HttpReply reply = handler.Handle(method, target, body);
    if (reply.status < 200 || reply.status > 599) fuzz::Fail("an HTTP status out of range", target, reply);
    if (target.find("/GetScore") != std::string_view::npos || target.find("/GetData") != std::string_view::npos) {
      fuzz::CheckList(target, reply);
    }
    (void)server::services::RequestHandler::LogPath(target);
  }
  return 0;
}
