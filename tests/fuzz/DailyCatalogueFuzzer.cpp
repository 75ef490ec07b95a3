// The web service's missions and challenges catalogue read from any file: it loads or says why, and
// every record it then hands out has the fields the game reads.
#include "server/services/DailyCatalogue.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {
void CheckFields(const std::string& record, long expected, std::int64_t day) {
  if (record.empty()) return;
  if (std::count(record.begin(), record.end(), ';') != expected - 1 || record.find('\n') != std::string::npos) {
    std::fprintf(stderr, "day %lld hands out '%s'\n", static_cast<long long>(day), record.c_str());
    std::abort();
  }
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("catalogue.json", {reinterpret_cast<const char*>(data), size});
  std::string error;
  const auto catalogue = server::services::DailyCatalogue::LoadFile(path, error);
  if (!catalogue) {
    if (error.empty()) {
      std::fprintf(stderr, "a catalogue refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  for (std::int64_t day : {std::int64_t{0}, std::int64_t{20809}, std::int64_t{20810}, std::int64_t{-1},
                           std::int64_t{2932896}}) {
    fuzz::CheckFields(catalogue->MissionOfDay(day), 6, day);
    fuzz::CheckFields(catalogue->ChallengeOfDay(day), 5, day);
  }
  return 0;
}
