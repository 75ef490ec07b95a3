/*
 * Keeps named texts in the settings store, on request with a scrambled second copy that LoadData
 * checks against the plain one. LoadSettings has to succeed first, since it fills the alphabet,
 * its reverse index and the key that the scrambling shares; while the alphabet is empty, both
 * cipher directions return an empty text. Scrambling and unscrambling take their shifts from
 * ViTriPhanTuKhoa, so they stay each other's inverse only while both use it alike.
 */
#include "core/SaveLoadData.h"

#include "platform/base/Log.h"
#include "platform/data/Json.h"
#include "platform/store/SettingsStore.h"

#include <array>

namespace core {
namespace {
// Position of each byte in the alphabet, -1 for bytes outside it. All 67 characters are ASCII, so a
// byte of a multi-byte UTF-8 character is never in the alphabet and is dropped like any other.
std::array<int, 256> alphabetIndex = [] {
  std::array<int, 256> a{};
  a.fill(-1);
  return a;
}();
}  // namespace

// The checks work on locals, and the shared index, alphabet and key are set only after the last
// one, so a failed load leaves the former settings in force. error may be null.
bool SaveLoadData::LoadSettings(const std::string& contentDir, std::string* error) {
  const std::string path = contentDir + "/core/SaveLoadData.json";
  std::string readError;
  auto json = platform::data::ReadJsonFile(path, &readError);
  auto fail = [&](const std::string& problem) {
    if (error) *error = problem;
    return false;
  };
  if (!json) return fail(readError);
  if (!json->is_object()) return fail(path + ": must hold {\"banKyTu\": TEXT, \"khoaBiMat\": TEXT}");
  for (const char* member : {"banKyTu", "khoaBiMat"}) {
    if (!json->contains(member) || !(*json)[member].is_string()) return fail(path + ": " + member + " must be a text");
  }
  const auto& alphabet = (*json)["banKyTu"].get_ref<const std::string&>();
  const auto& key = (*json)["khoaBiMat"].get_ref<const std::string&>();
  // The characters allowed below number 10 + 26 + 26 + 5 = 67, so 67 of them without a repeat hold
  // each exactly once, and only their order is free.
  if (alphabet.size() != 67) return fail(path + ": banKyTu must hold 67 characters");
  std::array<int, 256> index{};
  index.fill(-1);
  for (size_t i = 0; i < alphabet.size(); ++i) {
    const auto c = static_cast<unsigned char>(alphabet[i]);
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ';' ||
                         c == '-' || c == '.' || c == ',' || c == '/';
    if (!allowed) return fail(path + ": banKyTu holds '" + std::string(1, alphabet[i]) + "', which is not allowed");
    if (index[c] >= 0) return fail(path + ": banKyTu holds '" + std::string(1, alphabet[i]) + "' twice");
    index[c] = static_cast<int>(i);
  }
  if (key.size() != 6) return fail(path + ": khoaBiMat must hold six characters");
  alphabetIndex = index;
  banKyTu.clear();
  for (char c : alphabet) banKyTu.emplace_back(1, c);
  khoaBiMat = key;
  return true;
}

int SaveLoadData::IndexInAlphabet(char c) { return alphabetIndex[static_cast<unsigned char>(c)]; }

// Gives one shift per byte of chuoi. A key character outside the alphabet leaves no gap: the
// positions found close up at the front and the remaining entries stay 0. An empty key makes every
// shift 0.
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
  const size_t n = chuoi.size();
  std::vector<int> positions(n, 0);
  if (khoa.empty()) return positions;
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    // The key stream is the key repeated to the text's length.
    const int index = IndexInAlphabet(khoa[i % khoa.size()]);
    if (index >= 0) positions[next++] = index;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
  const auto positions = ViTriPhanTuKhoa(banro, khoa);
  const int m = static_cast<int>(banKyTu.size());
  std::string out;
  if (m == 0) return out;
  out.reserve(banro.size());
  for (size_t i = 0; i < banro.size(); ++i) {
    const int t = IndexInAlphabet(banro[i]);
    // With t = 65 and a shift of 4 this picks entry 69 % 67 = 2. Going back, GiaiMaVigenere gets 2
    // - 4 = -2, adds 67 and is at 65 again.
    if (t >= 0) out += banKyTu[static_cast<size_t>((positions[i] + t) % m)];
  }
  return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
  const auto positions = ViTriPhanTuKhoa(banma, khoa);
  const int m = static_cast<int>(banKyTu.size());
  std::string out;
  if (m == 0) return out;
  out.reserve(banma.size());
  for (size_t i = 0; i < banma.size(); ++i) {
    const int t = IndexInAlphabet(banma[i]);
    if (t < 0) continue;
    int d = t - positions[i];
    // t and the shift both lie between 0 and m - 1, so adding m once is enough.
    if (d < 0) d += m;
    out += banKyTu[static_cast<size_t>(d)];
  }
  return out;
}

platform::store::SettingsStore* SaveLoadData::Store() { return platform::store::SettingsStore::Current(); }

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  platform::store::SettingsStore* store = Store();
  PV_CHECK(store != nullptr);
  store->SetString(varName, data);
  // Without MaHoa an existing check copy is left as it was, so a value should be loaded with the
  // same MaHoa it was saved with.
  if (MaHoa) store->SetString(varName + "mh", MaHoaVigenere(data, khoaBiMat));
  store->Flush();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  platform::store::SettingsStore* store = Store();
  PV_CHECK_RETURN(store != nullptr, "");
  if (!MaHoa) return store->GetString(varName, "");
  const std::string checkKey = varName + "mh";
  if (!store->Has(varName) || !store->Has(checkKey)) return "";
  const std::string plain = store->GetString(varName, "");
  const std::string check = store->GetString(checkKey, "");
  if (plain.empty() || check.empty()) return "";
  // A text with a character outside the alphabet lost it when scrambled, so it cannot match and
  // reads as empty. The key has to be the one in use at the save.
  return GiaiMaVigenere(check, khoaBiMat) == plain ? plain : "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  platform::store::SettingsStore* store = Store();
  PV_CHECK(store != nullptr);
  store->Delete(varName);
  store->Delete(varName + "mh");
  store->Flush();
}
}  // namespace core
