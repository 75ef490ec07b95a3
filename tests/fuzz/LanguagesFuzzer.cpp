// The language tables read at start-up with one of their three files replaced by the input (the
// first byte chooses which): they load or say why, and every text the game can pick is there.
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "tests/fuzz/ContentFolder.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  static const char* const kFiles[] = {"lang/texts.json", "lang/languages.json", "lang/flags/flags.json"};
  fuzz::FuzzInput input(data, size);
  const char* file = kFiles[input.Byte() % 3];
  fuzz::ReplaceContentFile(file, input.Rest());
  std::string error;
  if (!meta::AllLanguages::Load(fuzz::ContentCopy(), core::Modules::coinBonusInvite, &error)) {
    if (error.empty()) {
      std::fprintf(stderr, "language tables refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  for (const auto& [name, list] : meta::AllLanguages::NamedTextLists()) {
    for (int language = -1; language <= meta::AllLanguages::kLanguageCount; ++language) {
      (void)meta::AllLanguages::Pick(*list, language);
    }
  }
  for (const std::string& code : meta::AllLanguages::listLangShort) {
    const int index = meta::AllLanguages::IndexOfShort(code);
    if (index < 0 || index >= meta::AllLanguages::kLanguageCount) {
      std::fprintf(stderr, "the code %s has no language\n", code.c_str());
      std::abort();
    }
  }
  return 0;
}
