/*
 * Checks the parsing of multipart form bodies: the boundary is read from the content type, the
 * body is cut at its delimiters, and parts are looked up by name. A malformed body gives no form
 * at all instead of the parts read so far.
 */
#include "server/services/MultipartForm.h"

#include <gtest/gtest.h>

namespace server::services::test {
namespace {

// The CRLF after the data belongs to the next delimiter and not to the data, so callers must
// append another part or the closing "--XY--".
std::string Part(const std::string& disposition, const std::string& data, const std::string& boundary = "XY") {
  return "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\nContent-Type: image/png\r\n\r\n" + data +
         "\r\n";
}

TEST(MultipartFormTest, PartsAreFoundByNameWithTheirFileNames) {
  // The explicit length of 7 keeps the null byte, where a plain literal would end. The data starts
  // like a real delimiter and departs from it only at that null.
  const std::string body = Part("form-data; name=\"title\"", "Hello") +
                           Part("form-data; name=\"image\"; filename=\"a;b \\\"c.png\"", std::string("\r\n--X\0Y", 7)) +
                           "--XY--\r\n";
  const auto form = MultipartForm::Parse("multipart/form-data; boundary=XY", body);
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->Find("title"));
  EXPECT_EQ(form->Find("title")->data, "Hello");
  EXPECT_EQ(form->Find("title")->fileName, "");
  const MultipartPart* image = form->Find("image");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->data, std::string_view("\r\n--X\0Y", 7));  // bytes that only look like a boundary
  // The name ends at the first quote even behind a backslash, which itself is kept, while the
  // semicolon inside the quotes does not end the parameter.
  EXPECT_EQ(image->fileName, "a;b \\");
  EXPECT_FALSE(form->Find("other"));
  // Quoted boundaries and parameters in any case and spacing.
  EXPECT_TRUE(MultipartForm::Parse("Multipart/Form-Data;boundary=\"XY\"", body));
  // The boundary need not be the first parameter.
  EXPECT_TRUE(MultipartForm::Parse("multipart/form-data; charset=utf-8; boundary=XY", body));
}

TEST(MultipartFormTest, MalformedBodiesAreRefusedWhole) {
  // This body is well formed for the boundary XY, so the rows that use it fail because of their
  // content type. A boundary of 71 characters is one over the 70 that RFC 2046 allows.
  const std::string good = Part("form-data; name=\"image\"", "abc") + "--XY--\r\n";
  struct Case {
    const char* what;
    std::string contentType;
    std::string body;
  } cases[] = {
      {"not multipart", "application/x-www-form-urlencoded", good},
      {"no boundary", "multipart/form-data", good},
      {"empty boundary", "multipart/form-data; boundary=", good},
      {"open quote", "multipart/form-data; boundary=\"XY", good},
      {"boundary too long", "multipart/form-data; boundary=" + std::string(71, 'b'), good},
      {"other boundary", "multipart/form-data; boundary=ZZ", good},
      {"no closing delimiter", "multipart/form-data; boundary=XY", Part("form-data; name=\"image\"", "abc")},
      {"no name", "multipart/form-data; boundary=XY", Part("form-data; filename=\"a\"", "abc") + "--XY--\r\n"},
      {"not form-data", "multipart/form-data; boundary=XY", Part("attachment; name=\"image\"", "abc") + "--XY--\r\n"},
      {"headers never end", "multipart/form-data; boundary=XY", "--XY\r\nContent-Disposition: form-data; name=\"a\""},
      {"empty", "multipart/form-data; boundary=XY", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(MultipartForm::Parse(c.contentType, c.body)) << c.what;

  std::string many;
  // All 17 parts share one name, so the limit counts parts and not distinct names.
  for (int i = 0; i < 17; ++i) many += Part("form-data; name=\"f\"", "x");
  EXPECT_FALSE(MultipartForm::Parse("multipart/form-data; boundary=XY", many + "--XY--\r\n"));  // over 16 parts
}

}  // namespace
}  // namespace server::services::test
