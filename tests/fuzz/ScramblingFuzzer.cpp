// The profile's scrambling with any key: a text of the alphabet's characters unscrambles to itself;
// any other text (whose other bytes are dropped) scrambles without fault.
#include "core/SaveLoadData.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = [] {
    std::string error;
    if (!core::SaveLoadData::LoadSettings(fuzz::ContentDir(), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return true;
  }();
  (void)loaded;
  fuzz::FuzzInput input(data, size);
  const std::string key(input.Piece('\n'));
  const std::string text(input.Rest());
  const std::string scrambled = core::SaveLoadData::MaHoaVigenere(text, key);
  const std::string back = core::SaveLoadData::GiaiMaVigenere(scrambled, key);
  bool ofAlphabet = true;
  for (char c : text) {
    bool found = false;
    for (const std::string& letter : core::SaveLoadData::banKyTu) found = found || letter[0] == c;
    ofAlphabet = ofAlphabet && found;
  }
  if (scrambled.size() > text.size() || (ofAlphabet && back != text)) {
    std::fprintf(stderr, "'%s' with key '%s' came back as '%s'\n", text.c_str(), key.c_str(), back.c_str());
    std::abort();
  }
  (void)core::SaveLoadData::ViTriPhanTuKhoa(text, key);
  return 0;
}
