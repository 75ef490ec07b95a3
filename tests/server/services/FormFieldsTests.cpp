/*
 * Checks the decoding of URL-encoded form bodies, including broken escapes and the limit on
 * fields. Parse gives nothing for a body it refuses, and Find gives nullptr for an absent name,
 * which keeps a missing field apart from an empty one.
 */
#include "server/services/FormFields.h"

#include <gtest/gtest.h>

namespace server::services::test {
namespace {

TEST(FormFieldsTest, DecodesTheGameForm) {
  const auto form = FormFields::Parse("table=usePlovantix&name=Ann+Lee%3B%0A&avatar=&score=12");
  ASSERT_TRUE(form);
  EXPECT_EQ(*form->Find("table"), "usePlovantix");
  EXPECT_EQ(*form->Find("name"), "Ann Lee;\n");
  EXPECT_EQ(*form->Find("avatar"), "");
  EXPECT_EQ(*form->Find("score"), "12");
  EXPECT_EQ(form->Find("country"), nullptr);
}

TEST(FormFieldsTest, EdgeCases) {
  struct Case {
    const char* body;
    bool ok;
    std::size_t count;
  };
  // Empty pieces between ampersands are skipped, so "&&a=1&" has one field, while a bare "a"
  // counts and a repeated name counts twice. One broken escape refuses the whole body.
  const Case cases[] = {
      {"", true, 0},         {"&&a=1&", true, 1},    {"a", true, 1},         {"a=%zz", false, 0},
      {"a=%4", false, 0},    {"a=%", false, 0},      {"%41=%42", true, 1},   {"a=1&a=2", true, 2},
  };
  for (const auto& c : cases) {
    const auto form = FormFields::Parse(c.body);
    ASSERT_EQ(form.has_value(), c.ok) << c.body;
    if (form) {
      EXPECT_EQ(form->Count(), c.count) << c.body;
    }
  }
  // Names are decoded like values, so %41 is found as "A".
  EXPECT_EQ(*FormFields::Parse("%41=%42")->Find("A"), "B");
  EXPECT_EQ(*FormFields::Parse("a=1&a=2")->Find("a"), "1");  // the first value counts
}

TEST(FormFieldsTest, RefusesTooManyFields) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "f" + std::to_string(i) + "=1&";
  // The limit is inclusive: 40 fields pass with 40 and fail with 32, and the trailing ampersand
  // adds none.
  EXPECT_FALSE(FormFields::Parse(body, 32));
  EXPECT_TRUE(FormFields::Parse(body, 40));
}

}  // namespace
}  // namespace server::services::test
