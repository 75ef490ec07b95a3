// The settings store opening whatever file it finds in the profile folder (the input is that file):
// it opens, or starts afresh after moving a damaged file aside, and a value written and flushed
// comes back after a reopen.
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {
constexpr std::int32_t kFuzzStoreId = 0x46555A5A;  // "FUZZ": the mark of the stores this harness makes
int FilesIn(const std::string& dir) {
  int count = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    ++count;
  }
  return count;
}
[[noreturn]] void Fail(const char* what, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", what, message.c_str());
  std::abort();
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  const std::string dir = fuzz::ScratchDir() + "/profile";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  fuzz::WriteScratchFile("profile/settings.db", {reinterpret_cast<const char*>(data), size});

  std::string message;
  auto store = platform::store::SettingsStore::Open(dir, fuzz::kFuzzStoreId, &message);
  if (!store) {
    if (message.empty()) fuzz::Fail("refused without a reason", message);
    if (fuzz::FilesIn(dir) == 0) fuzz::Fail("the profile file is gone", message);
    return 0;
  }
  if (fuzz::FilesIn(dir) == 0) fuzz::Fail("opened, yet nothing is left on disk", message);
  for (const auto& [key, value] : store->Entries()) {
    (void)store->GetString(key);
    (void)store->GetInt(key);
  }
  const std::size_t before = store->Entries().size();
  const std::string key = store->Entries().empty() ? "SaveCoin" : store->Entries().begin()->first;
  store->SetString(key, "written by the game");
  store->SetInt("SaveVersionCode", 2);
  if (!store->Flush()) fuzz::Fail("a flush was refused", store->FilePath());
  store.reset();

  store = platform::store::SettingsStore::Open(dir, fuzz::kFuzzStoreId, &message);
  if (!store) fuzz::Fail("a store the game just wrote does not open again", message);
  if (store->GetString(key) != "written by the game" || store->GetInt("SaveVersionCode") != 2) {
    fuzz::Fail("a flushed value did not come back", key);
  }
  if (store->Entries().size() < before) fuzz::Fail("entries were lost between two opens", key);
  return 0;
}
