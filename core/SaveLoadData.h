#pragma once
// The saved profile's store access: every text value is written twice, plainly under its key and
// scrambled (a Vigenère cipher over a 67-character alphabet) under the key + "mh"; a value reads back
// only when the two copies agree, so an entry edited behind the game's back reads as missing.

#include <string>
#include <string_view>
#include <vector>

namespace platform::store {
class SettingsStore;
}  // namespace platform::store

namespace core {
class SaveLoadData {
 public:
  // Reads the alphabet order and the default key from content/core/SaveLoadData.json.
  static bool LoadSettings(const std::string& contentDir, std::string* error);

  static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
  static std::string LoadData(const std::string& varName, bool MaHoa);
  static void DeleteVar(const std::string& varName);

  static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);   // scramble
  static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);  // unscramble
  static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);  // key-stream positions

  // The store in use: the engine's settings store unless a test sets another.
  static platform::store::SettingsStore* Store();

  static inline std::string khoaBiMat;          // the scrambling key: the default, then the device's own
  static inline std::vector<std::string> banKyTu;  // the 67-character alphabet, one character per entry

 private:
  static int IndexInAlphabet(char c);
};
}  // namespace core
