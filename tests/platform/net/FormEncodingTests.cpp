/*
 * Checks form bodies against exact expected strings: single components, whole forms and multipart
 * bodies.
 */
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

namespace platform::net::test {
namespace {

// A space becomes a plus, so a real plus has to be escaped as %2B or it would decode as a space.
TEST(FormEncoding, ComponentsAreEncodedByteByByte) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"usePlovantix", "usePlovantix"},
      {"AZaz09*-._", "AZaz09*-._"},
      {"two words", "two+words"},
      {"a+b", "a%2Bb"},
      {"&=%?#/;~", "%26%3D%25%3F%23%2F%3B%7E"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", "%D0%9F%D1%80%D0%B8"},  // "При" in UTF-8
      {"\xE2\x82\xAC", "%E2%82%AC"},                      // the euro sign
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncodeComponent(c.text), c.expected) << "for " << c.expected;
}

TEST(FormEncoding, FieldsKeepTheirOrderAndEmptyValues) {
  EXPECT_EQ(EncodeForm({}), "");
  EXPECT_EQ(EncodeForm({{"table", "usePlovantix"}, {"limit", "30"}}), "table=usePlovantix&limit=30");
  EXPECT_EQ(EncodeForm({{"name", ""}, {"a b", "c&d"}}), "name=&a+b=c%26d");
}

// The quote and the line break are dropped from the file name, since either could end the quoted
// value early.
TEST(FormEncoding, MultipartHoldsTheFieldsThenTheFileAndQuotesNoLineBreaks) {
  EXPECT_EQ(EncodeMultipart({{"a", "1"}}, "image", "Screen\"shot\r\n.png", "PNG", "XY"),
            "--XY\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
            "--XY\r\nContent-Disposition: form-data; name=\"image\"; filename=\"Screenshot.png\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\nPNG\r\n--XY--\r\n");
  // With no fields and an empty file field name there is no file part, just the closing boundary.
  EXPECT_EQ(EncodeMultipart({}, "", "", "", "XY"), "--XY--\r\n");
}

}  // namespace
}  // namespace platform::net::test
