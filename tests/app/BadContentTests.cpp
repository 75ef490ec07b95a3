// Edited content and hostile scripts through the real game: each stops start-up with exit 2 and a
// message naming the file and the problem, never a crash.

#include "Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// `levels` objects, each the only child of the one before.
platform::data::Json NestedObjects(int levels) {
  // Builds from the inside out: the deepest record comes first and each pass wraps it in a new
  // parent, so 3 levels take two passes. The right side is complete before it is assigned, which
  // lets the old record be moved into its own parent.
  platform::data::Json record = {{"name", "Deep"}};
  for (int i = 1; i < levels; ++i) record = {{"name", "Deep"}, {"children", platform::data::Json::array({std::move(record)})}};
  return record;
}

// The same as text, without building it in memory first.
std::string NestedObjectsText(int levels) {
  // For 3 levels this writes two openers, the innermost object and two closers. Each closer ends
  // the children list and then the object that holds it, so both loops must run the same number of
  // times or the text stops being valid JSON.
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"name": "Deep", "children": [)";
  text += R"({"name": "Deep"})";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

platform::data::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return platform::data::Json::parse(in);
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// game is started on it.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// The edit is a plain function pointer, so the lambdas in the table can't capture anything and get
// the content folder as their argument. Both texts are looked for as substrings of the output.
struct ContentCase {
  const char* what;
  void (*edit)(const fs::path& content);
  const char* file;     // named in the message
  const char* problem;  // and what is wrong with it
};

TEST(BadContentTest, EditedContentStopsStartUpWithTheFileAndTheProblem) {
  const ContentCase cases[] = {
      {"the scrambling settings as a list", [](const fs::path& c) { WriteText(c / "core/SaveLoadData.json", "[1, 2]"); },
       "core/SaveLoadData.json", "must hold"},
      {"the scrambling settings as a number", [](const fs::path& c) { WriteText(c / "core/SaveLoadData.json", "42"); },
       "core/SaveLoadData.json", "must hold"},
      {"an alphabet of the wrong type",
       [](const fs::path& c) { WriteText(c / "core/SaveLoadData.json", R"({"banKyTu": 67, "khoaBiMat": "abcdef"})"); },
       "core/SaveLoadData.json", "banKyTu must be a text"},
      {"a key of the wrong type",
       [](const fs::path& c) {
         // Changing one key of the parsed file keeps the rest as it was, so the complaint can only
         // be about this key.
         auto j = ReadJson(c / "core/SaveLoadData.json");
         j["khoaBiMat"] = platform::data::Json::array({1});
         WriteText(c / "core/SaveLoadData.json", j.dump());
       },
       "core/SaveLoadData.json", "khoaBiMat must be a text"},
      {"a flag grid whose picture size wraps round",
       [](const fs::path& c) {
         auto j = ReadJson(c / "lang/flags/flags.json");
         // 536870912 is 2^29 and still fits a 32-bit int, so reading the number succeeds and the
         // range check has to refuse it.
         j["grid"] = platform::data::Json::array({536870912, 20});
         WriteText(c / "lang/flags/flags.json", j.dump());
       },
       "lang/flags/flags.json", "grid or scale out of range"},
      {"a flag grid beyond a whole number",
       [](const fs::path& c) {
         auto j = ReadJson(c / "lang/flags/flags.json");
         // 4294967298 is 2^32 + 2: cut to 32 bits it would become a harmless-looking 2, so it must
         // be caught before narrowing.
         j["grid"] = platform::data::Json::array({4294967298LL, 20});
         WriteText(c / "lang/flags/flags.json", j.dump());
       },
       "lang/flags/flags.json", "out of range"},
      {"a whole-number field of 1e300",
       [](const fs::path& c) {
         std::string text;
         {
           // The inner block closes the input before the same file is written again below.
           std::ifstream in(c / "scenes/Loading.json");
           text.assign(std::istreambuf_iterator<char>(in), {});
         }
         const auto at = text.find("\"fontSize\": 56");
         ASSERT_NE(at, std::string::npos);
         // 14 is the length of the text searched for above, quotes and space included; change the
         // two together.
         text.replace(at, 14, "\"fontSize\": 1e300");
         WriteText(c / "scenes/Loading.json", text);
       },
       "scenes/Loading.json", "Text.fontSize: 1e+300 does not fit"},
      {"a scene 10,000 objects deep",
       [](const fs::path& c) {
         // Each level adds an object and a children list, so the parser meets about 20,000 nested
         // containers.
         WriteText(c / "scenes/Loading.json", R"({"root": )" + NestedObjectsText(10000) + "}");
       },
       "scenes/Loading.json", "nested deeper than"},
      {"a scene 100 objects deep inside the loading scene",
       [](const fs::path& c) {
         // Here the expected message is the one about object depth, so the file has to get past
         // the check on raw nesting first.
         auto j = ReadJson(c / "scenes/Loading.json");
         j["root"]["children"].push_back(NestedObjects(100));
         WriteText(c / "scenes/Loading.json", j.dump());
       },
       "scenes/Loading.json", "objects nest deeper than 64 levels"},
  };
  // Every case edits its own fresh copy, so no edit reaches the shared content or the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("content");
    const fs::path content = dir.path / "content";
    fs::copy(PLOVANTIX_TEST_CONTENT, content, fs::copy_options::recursive);
    c.edit(content);
    // The hook below captures this string by reference, so it has to outlive the call.
    const std::string contentDir = content.string();
    const auto r = RunPlovantix({"--headless", "--profile", dir.File("p"), "--frames", "400"}, dir,
                                [&contentDir] { ::setenv("PLOVANTIX_CONTENT", contentDir.c_str(), 1); });
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << r.output;
  }
}

TEST(BadContentTest, HostileScriptsAreRefusedOrFailTheirLineWithoutACrash) {
  TempDir dir("scripts");
  // The brackets balance, so the value is well formed and its depth alone is the problem.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const struct {
    const char* what;
    std::string script;  // "" runs the folder itself as the script
    // 2 when the script is refused as a whole, 1 when a line of it fails. 4294967296 in the last
    // case is 2^32, which would turn into 0 if cut to 32 bits.
    int exitCode;
    const char* says;
  } cases[] = {
      {"a time beyond any run", "1e300 quit\n", 2, "s.txt:1: '1e300' is later than a run can last"},
      {"a folder given as the script", "", 2, "is a folder, not a script"},
      {"a value nested 200,000 deep", "0.5 set Modules.listHeroUnlock " + deep + "\n1 quit\n", 1, "does not fit"},
      {"a whole number of 1e300", "0.5 set Modules.totalCoin 1e300\n1 quit\n", 1, "'1e300' does not fit Modules.totalCoin"},
      {"a whole number beyond an int", "0.5 set Modules.totalCoin 4294967296\n1 quit\n", 1, "does not fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder and profile, and each overwrites s.txt; the first case's message
    // expects that file name.
    const std::string script = c.script.empty() ? dir.path.string() : dir.Write("s.txt", c.script);
    const auto r = RunPlovantix({"--headless", "--profile", dir.File("p"), "--script", script}, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace app::test
