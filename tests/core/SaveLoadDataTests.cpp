/*
 * Checks the text layer under the saved profile: the keyed scrambling, the two-copy storage that
 * depends on it, and the conversions between numbers, lists and stored text, followed by two
 * duration calculations. With its last argument true, SaveData writes the value under its name and
 * a check copy under the name plus "mh", and LoadData gives the value back only while the two
 * agree under the current khoaBiMat. The storage test sets that key itself, as no game start does
 * it there.
 */
#include "CoreFixture.h"

#include "platform/engine/Engine.h"
#include "tests/core/GameFixture.h"

namespace core::test {
using test::ProfileFixture;

namespace {

TEST_F(ProfileFixture, ScramblingRoundTripsTextsShorterAndLongerThanTheKey) {
  const std::string key = "4f3a9";
  // The texts run from empty through shorter than the five-character key and equal to it up to
  // much longer, where the key has to repeat.
  const char* texts[] = {"", "7", "12", "4f3a9", "001;003;002", "-12346", "Play417", "7;3;2019",
                         "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/"};
  for (const char* t : texts) {
    const std::string scrambled = SaveLoadData::MaHoaVigenere(t, key);
    EXPECT_EQ(scrambled.size(), std::string(t).size());
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(scrambled, key), t);
    // Texts of up to three characters are left out: the empty one cannot change, and nothing is
    // promised for "7" or "12".
    if (std::string(t).size() > 3) {
      EXPECT_NE(scrambled, t) << "scrambled text differs from the plain one";
    }
  }
  EXPECT_NE(SaveLoadData::MaHoaVigenere("123456", "aaaaa"), SaveLoadData::MaHoaVigenere("123456", "bbbbb"));
}

// The key is repeated to the text's length before characters are skipped, so a skipped one still
// uses up its place and is not made up for at the end.
TEST_F(ProfileFixture, KeyStreamSkipsKeyCharactersOutsideTheAlphabet) {
  const auto plain = SaveLoadData::ViTriPhanTuKhoa("abcdef", "ab");
  const auto skipped = SaveLoadData::ViTriPhanTuKhoa("abcdef", "a b");
  ASSERT_EQ(skipped.size(), 6u);
  // "a b" repeated: a, ' ', b, a, ' ', b -> four positions, the tail stays 0.
  EXPECT_EQ(skipped[0], plain[0]);
  EXPECT_EQ(skipped[1], plain[1]);
  EXPECT_EQ(skipped[4], 0);
  EXPECT_EQ(skipped[5], 0);
}

TEST_F(ProfileFixture, OnlyAValueWhoseTwoCopiesAgreeReadsBack) {
  SaveLoadData::khoaBiMat = "4f3a9";
  SaveLoadData::SaveData("SaveCoin", "120", true);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "120");
  EXPECT_TRUE(store->Has("SaveCoinmh"));

  store->SetString("SaveCoin", "999999");  // edited behind the game's back
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  // Without the check the plain entry comes back as it stands, edited or not.
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "999999");

  SaveLoadData::SaveData("NetworkNamePlay", "Big Runner", true);
  EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "") << "a space is outside the alphabet";
  SaveLoadData::SaveData("Accented", "café", true);
  EXPECT_EQ(SaveLoadData::LoadData("Accented", true), "");

  SaveLoadData::SaveData("Empty", "", true);
  // A stored empty text reads the same as a rejected or missing one, so a caller cannot tell them
  // apart.
  EXPECT_EQ(SaveLoadData::LoadData("Empty", true), "");
  store->Delete("SaveKeymh");
  store->SetString("SaveKey", "5");
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "") << "no check copy";

  SaveLoadData::SaveData("Gone", "1", true);
  SaveLoadData::DeleteVar("Gone");
  EXPECT_FALSE(store->Has("Gone"));
  EXPECT_FALSE(store->Has("Gonemh"));

  SaveLoadData::SaveData("SaveCoin", "120", true);
  // Both copies are still in the store, but the check copy was scrambled with the earlier key and
  // no longer gives 120. A profile carried to a device with another key therefore reads as empty.
  SaveLoadData::khoaBiMat = "ffff0";  // another device
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
}

TEST(EncodingTest, TrackPointsAreThousandthsWithASign) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{12.3456f, "12346"}, {-0.5f, "-500"}, {-0.25f, "-250"}, {0, "0"}, {3, "3000"}, {-12.0004f, "-12000"}};
  // 12.3456 becomes 12345.6 thousandths and is written as 12346, while -12.0004 becomes -12000.4
  // and is written as -12000. The way back is compared with the rounded value, so the small
  // tolerance covers float error only, not the lost digits.
  for (const auto& c : cases) {
    EXPECT_EQ(Modules::EncodePoint(c.value), c.text) << c.value;
    EXPECT_NEAR(Modules::DecodePoint(c.text), platform::engine::RoundHalfEven(c.value * 1000.0) / 1000.0, 1e-6);
  }
  EXPECT_NEAR(Modules::DecodePoint("--250"), -0.25, 1e-6) << "every '-' goes when the text starts with one";
  EXPECT_NEAR(Modules::DecodePoint("1500"), 1.5, 1e-6);
}

TEST(EncodingTest, IntParseFastKnowsOnlyDigits) {
  EXPECT_EQ(Modules::IntParseFast(""), 0);
  EXPECT_EQ(Modules::IntParseFast("0"), 0);
  EXPECT_EQ(Modules::IntParseFast("5000"), 5000);
  EXPECT_EQ(Modules::IntParseFast("007"), 7);
  EXPECT_NE(Modules::IntParseFast("-5"), -5) << "a sign gives a meaningless number";
  Modules::IntParseFast("99999999999999999999");  // wraps, never undefined behaviour
}

// There is one more piece than there are separators: "001;;" has two and gives three pieces, and
// "" has none and gives one empty piece, not an empty list.
TEST(EncodingTest, ListsKeepEmptyPieces) {
  EXPECT_EQ(Modules::SplitList("001;003;002"), (std::vector<std::string>{"001", "003", "002"}));
  EXPECT_EQ(Modules::SplitList(""), (std::vector<std::string>{""}));
  EXPECT_EQ(Modules::SplitList("001;;"), (std::vector<std::string>{"001", "", ""}));
  EXPECT_EQ(Modules::JoinList({"001", "003"}), "001;003");
}

class ModulesTest : public GameFixture {};

TEST_F(ModulesTest, PowerUpDurationsGrowWithTheUpgradeLevel) {
  // The two levels differ on purpose, so that the coin line shows a fall back to the hoverboard's
  // level and not to the magnet's.
  Modules::levelUpgradeMagnet = 4;
  Modules::levelUpgradeSkis = 0;
  EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), (platform::engine::Vector2{17, 22}));
  EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverboard), (platform::engine::Vector2{10, 12}));
  EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::coin), (platform::engine::Vector2{10, 12})) << "any other kind is the hoverboard";
}

TEST_F(ModulesTest, SecondsToPhysicsSteps) {
  platform::engine::Engine e;
  // Steps of 0.02 s give 5 / 0.02 = 250 and 17 / 0.02 = 850. A quotient that lands a hair above
  // the whole number must not become 251 or 851.
  EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250) << "a whole quotient is not raised";
  EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(17), 850);
}

}  // namespace
}  // namespace core::test
