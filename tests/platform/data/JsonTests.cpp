#include "platform/data/Json.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Json, MalformedInputIsRefusedWithAReason) {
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
  EXPECT_FALSE(ParseJson("{\"data\": []}", &error, 5).has_value());
  EXPECT_NE(error.find("larger than 5"), std::string::npos);
  const auto scores = ParseJson(R"({"data": [{"score": 120, "user": {"name": "Ana"}}]})");
  ASSERT_TRUE(scores.has_value());
  EXPECT_EQ((*scores)["data"][0]["user"]["name"], "Ana");
}

TEST(Json, MissingFileIsAnErrorNamingTheFile) {
  std::string error;
  EXPECT_FALSE(ReadJsonFile("/nonexistent/plovantix.json", &error).has_value());
  EXPECT_NE(error.find("/nonexistent/plovantix.json"), std::string::npos);
}

}  // namespace
}  // namespace platform
