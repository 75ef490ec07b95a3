// The players' pictures in the results page's lines, the way a player sees them: a leaderboard
// service (the game's own, run by the test with a folder of pictures) lists players whose rows name
// pictures, and the game, opened on the results page from the menu, fetches each one. A good PNG or
// JPEG replaces the line's placeholder; a reply that is not a picture, is cut short, is too large
// (bytes or pixels) or is missing leaves the placeholder, and the page goes on.

#include "Headless.h"
#include "ServiceScenario.h"
#include "platform/data/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app::test {
using test::PngOf;
using test::Post;
using test::Rgba;
using test::RunPlovantix;
using test::TempDir;

namespace {

std::string JpegOf(int width, int height) {
  platform::data::Jpeg codec;
  std::vector<std::uint8_t> out;
  const auto pixels = Rgba(width, height);
  if (!codec.Encode(pixels.data(), width, height, 4, 80, out)) return "";
  return std::string(out.begin(), out.end());
}

TEST(AvatarScenarioTest, GoodPicturesReplaceThePlaceholderAndBadRepliesLeaveIt) {
  TempDir dir{"avatars"};
  const std::filesystem::path pages = dir.path / "pages";
  std::filesystem::create_directories(pages);
  const std::string good = PngOf(64, 48);
  ASSERT_FALSE(good.empty());
  const std::string photo = JpegOf(200, 150);
  ASSERT_FALSE(photo.empty());
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(pages / name, std::ios::binary) << bytes;
  };
  write("good.png", good);
  write("photo.jpg", photo);
  write("text.png", "this is not a picture");
  write("cut.png", good.substr(0, good.size() / 2));
  write("wide.png", PngOf(1500, 20));                       // more pixels a side than a picture may have
  std::string heavy = JpegOf(64, 64);
  heavy.append(300 * 1024, '\0');                           // more bytes than a picture may have
  write("heavy.jpg", heavy);

  std::string error;
  const auto service = test::StartService(dir, pages, error);
  ASSERT_TRUE(service) << error;
  const std::string base = service->BaseUrl();

  struct Row {
    const char* name;
    std::string avatar;
    platform::data::Json shown;  // the loaded picture's size, null for the placeholder
  };
  const Row rows[] = {
      {"Png", base + "good.png", {64, 48}},   {"Jpg", base + "photo.jpg", {200, 150}}, {"Text", base + "text.png", nullptr},
      {"Cut", base + "cut.png", nullptr},     {"Wide", base + "wide.png", nullptr},    {"Heavy", base + "heavy.jpg", nullptr},
      {"Gone", base + "gone.png", nullptr},   {"None", "Null", nullptr},
  };
  int wins = 20;
  for (const Row& row : rows) {
    // Online wins put every row on the online-play list, best first in this order.
    ASSERT_EQ(Post(base + "PostScorePlovantix.php", {{"table", "usePlovantix"}, {"idUser", std::string("id-") + row.name},
                                                     {"name", row.name}, {"avatar", row.avatar}, {"score", "100"},
                                                     {"country", "Null"}, {"win", std::to_string(wins--)},
                                                     {"lose", "0"}, {"fail", "0"}}),
              "Done")
        << row.name;
  }

  // The menu's ranking button opens the results page without a run; its online-play tab shows the list.
  const auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-id", "a7c4e19b03", "--service",
                               base, "--script",
                               dir.Write("script.txt", "4 tap 405 630\n5 tap 397 505\n8 dump results\n8 quit\n")},
                              dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* results = r.Dump("results");
  ASSERT_NE(results, nullptr) << r.output;
  const auto& lines = (*results)["results"]["multiplayer"];
  const auto& avatars = (*results)["achievement"]["avatars"]["multiplayer"];
  ASSERT_EQ(lines.size(), std::size(rows)) << lines.dump();
  ASSERT_EQ(avatars.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i][1], rows[i].name);
    EXPECT_EQ(avatars[i], rows[i].shown) << rows[i].name;
  }
  // What the lines show: the first line's own picture, the third line's placeholder.
  const std::string list = "MainGame/Canvas/Achievement/Lists/ListMultiplayer/ListTempMultiplayer(Clone)/Content/";
  EXPECT_EQ((*results)["pictures"].value(list + "Item/Avatar", ""), "Avatar 64x48");
  std::vector<std::string> placeholders;
  for (const auto& [path, sprite] : (*results)["pictures"].items()) {
    if (path.rfind(list, 0) == 0 && path.find("/Avatar") != std::string::npos && sprite == "Avatar") placeholders.push_back(path);
  }
  EXPECT_EQ(placeholders.size(), 6u) << "every line without a good picture keeps the placeholder";
}

}  // namespace
}  // namespace app::test
