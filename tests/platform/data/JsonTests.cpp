/*
 * These tests pin down what callers may expect of ParseJson, ReadJsonFile and the conversions to
 * whole numbers. Text goes through ParseJson, which gives an optional document and, on refusal, a
 * reason in an optional error string. The parsed value, or a plain double, then goes to
 * CheckedToInt, which gives nullopt for what it refuses, while base::ClampedToInt gives a number
 * for the same kind of input. The limits on size and depth are tested on both sides of the edge.
 */
#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace platform::data::test {
namespace {

TEST(Json, MalformedInputIsRefusedWithAReason) {
  // The NUL case passes its length, 7, because a string built from the bare literal would end
  // after five characters.
  const std::string cases[] = {
      "",
      "{",
      "{\"data\": [1, 2,]}",
      "{\"data\": [{\"score\": 5}",
      "nul",
      "{\"name\": \"\xC3\x28\"}",  // invalid UTF-8 inside a string
      std::string("{\"a\":\0}", 7),
      "\x89PNG\r\n\x1a\n",
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Json, OversizedInputIsRefusedAndGoodInputParses) {
  std::string error;
  // The document is 12 bytes long, so a limit of 5 refuses it although its syntax is good.
  EXPECT_FALSE(ParseJson("{\"data\": []}", &error, 5).has_value());
  EXPECT_NE(error.find("larger than 5"), std::string::npos);
  const auto scores = ParseJson(R"({"data": [{"score": 120, "user": {"name": "Ana"}}]})");
  ASSERT_TRUE(scores.has_value());
  EXPECT_EQ((*scores)["data"][0]["user"]["name"], "Ana");
}

TEST(Json, NestingIsBoundedAndBracketsInsideTextsDoNotCount) {
  const auto nested = [](int levels, char open, char close) {
    return std::string(static_cast<size_t>(levels), open) + std::string(static_cast<size_t>(levels), close);
  };
  EXPECT_TRUE(ParseJson(nested(kJsonDepthLimit, '[', ']')).has_value());
  std::string error;
  EXPECT_FALSE(ParseJson(nested(kJsonDepthLimit + 1, '[', ']'), &error).has_value());
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  EXPECT_FALSE(ParseJson(nested(200000, '[', ']')).has_value()) << "refused before anything recurses over it";
  std::string objects;
  // Counting up to and including the limit opens one object too many, matched by as many closing
  // braces below.
  for (int i = 0; i <= kJsonDepthLimit; ++i) objects += "{\"a\":";
  objects += "1" + std::string(kJsonDepthLimit + 1, '}');
  EXPECT_FALSE(ParseJson(objects).has_value());
  // The text is 2000 brackets, then an escaped quote and a bracket: 2002 characters once the
  // backslash is gone.
  const auto text = ParseJson("[\"" + nested(1000, '[', '{') + "\\\"]\"]");
  ASSERT_TRUE(text.has_value()) << "brackets inside a text, an escaped quote among them";
  EXPECT_EQ((*text)[0].get<std::string>().size(), 2002u);
}

TEST(Json, WholeNumbersAreCheckedAgainstTheTargetsRange) {
  // A parsed number must be whole: 12.0 passes and 12.5 does not. The lowest int is written as a
  // subtraction because 2147483648 is itself no int.
  const struct {
    const char* text;
    std::optional<int> asInt;
    std::optional<std::int64_t> asInt64;
  } cases[] = {
      {"0", 0, 0},
      {"-2147483648", -2147483647 - 1, -2147483648LL},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648LL},
      {"-2147483649", std::nullopt, -2147483649LL},
      {"9223372036854775807", std::nullopt, INT64_MAX},
      {"18446744073709551615", std::nullopt, std::nullopt},
      {"12.0", 12, 12},
      {"12.5", std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt},
      {"9.3e18", std::nullopt, std::nullopt},
      {"\"12\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto json = ParseJson(c.text);
    ASSERT_TRUE(json.has_value()) << c.text;
    EXPECT_EQ(CheckedToInt<int>(*json), c.asInt) << c.text;
    EXPECT_EQ(CheckedToInt<std::int64_t>(*json), c.asInt64) << c.text;
  }
}

TEST(Json, FloatsBecomeWholeNumbersOnlyWithinRangeOrHeldToIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Plain doubles, unlike parsed numbers, lose their fraction, and the range applies to what is
  // left: -2147483648.9 still fits an int.
  EXPECT_EQ(CheckedToInt<int>(-7.9), -7) << "toward zero";
  EXPECT_EQ(CheckedToInt<int>(2147483647.9), 2147483647);
  EXPECT_EQ(CheckedToInt<int>(2147483648.0), std::nullopt);
  EXPECT_EQ(CheckedToInt<int>(-2147483648.9), -2147483647 - 1);
  EXPECT_EQ(CheckedToInt<int>(-2147483649.0), std::nullopt);
  EXPECT_EQ(CheckedToInt<std::int64_t>(9223372036854775807.0), std::nullopt) << "2^63 as a double";
  EXPECT_EQ(CheckedToInt<std::uint8_t>(255.5), 255);
  EXPECT_EQ(CheckedToInt<std::uint8_t>(-1.0), std::nullopt);
  EXPECT_EQ(CheckedToInt<std::uint8_t>(-0.5), 0);
  EXPECT_EQ(CheckedToInt<int>(nan), std::nullopt);
  EXPECT_EQ(CheckedToInt<int>(inf), std::nullopt);
  // Clamping has no way to refuse: values beyond the range stop at the nearest limit, and NaN,
  // which has none, becomes 0.
  EXPECT_EQ(base::ClampedToInt<int>(1e300), 2147483647);
  EXPECT_EQ(base::ClampedToInt<int>(-inf), -2147483647 - 1);
  EXPECT_EQ(base::ClampedToInt<int>(nan), 0);
  EXPECT_EQ(base::ClampedToInt<long long>(1e300), INT64_MAX);
  EXPECT_EQ(base::ClampedToInt<int>(-12.7), -12);
}

TEST(Json, MissingFileIsAnErrorNamingTheFile) {
  std::string error;
  EXPECT_FALSE(ReadJsonFile("/nonexistent/plovantix.json", &error).has_value());
  EXPECT_NE(error.find("/nonexistent/plovantix.json"), std::string::npos);
}

}  // namespace
}  // namespace platform::data::test
