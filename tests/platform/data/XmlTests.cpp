/*
 * These tests load text into an Xml document and read it back through XmlElement, both as a caller
 * would walk a real reply and with input meant to break the parser. LoadText replaces what the
 * document held, and a refusal leaves it empty with the reason in the error string. A lookup that
 * finds nothing gives an invalid element instead of failing, so callers check IsValid. Size,
 * entity expansion and depth of nesting are tested as well.
 */
#include "platform/data/Xml.h"

#include <gtest/gtest.h>

#include <random>

namespace platform::data::test {
namespace {

// The shape of a reverse-geocoding reply, trimmed to what the country lookup walks.
constexpr const char* kGeocodeReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>street_address</type>
  <address_component>
   <long_name>Paris</long_name>
   <short_name>Paris</short_name>
   <type>locality</type>
   <type>political</type>
  </address_component>
  <address_component>
   <long_name>France</long_name>
   <short_name>FR</short_name>
   <type>country</type>
   <type>political</type>
  </address_component>
 </result>
 <result><address_component><short_name>DE</short_name><type>country</type></address_component></result>
</GeocodeResponse>)";

TEST(Xml, GeocodeReplyIsWalkedInDocumentOrder) {
  Xml xml;
  std::string error;
  ASSERT_TRUE(xml.LoadText(kGeocodeReply, &error)) << error;
  EXPECT_EQ(xml.Root().Name(), "GeocodeResponse");
  EXPECT_EQ(xml.FindFirst("status").Text(), "OK");
  // The search takes in the root itself, not just what lies below it.
  EXPECT_EQ(xml.FindFirst("GeocodeResponse").Name(), "GeocodeResponse");

  const XmlElement result = xml.FindFirst("result");
  ASSERT_TRUE(result.IsValid());
  std::vector<std::string> names;
  std::string country;
  // The walk passes over Paris, whose types are locality and political, and stops at France with
  // FR. The DE in the second result is not reached, because FindFirst gave the first one.
  for (const XmlElement& child : result.Children()) {
    names.emplace_back(child.Name());
    if (child.Name() != "address_component") continue;
    // Both start afresh for each component, and the choice waits until all its parts are read,
    // because a component has several types and they follow the name.
    std::string shortName;
    bool isCountry = false;
    for (const XmlElement& part : child.Children()) {
      if (part.Name() == "short_name") shortName = part.Text();
      if (part.Name() == "type" && part.Text() == "country") isCountry = true;
    }
    if (isCountry) {
      country = shortName;
      break;
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"type", "address_component", "address_component"}));
  EXPECT_EQ(country, "FR");
  EXPECT_EQ(result.FirstChild("type").Text(), "street_address");
  EXPECT_FALSE(result.FirstChild("missing").IsValid());
  EXPECT_FALSE(xml.FindFirst("missing").IsValid());
}

TEST(Xml, TextJoinsNestedTextAndCdataAndDecodesEntities) {
  Xml xml;
  ASSERT_TRUE(xml.LoadText("<a>x &amp; y<b>&#1060;</b><![CDATA[<z>]]></a>"));
  // Character 1060 is U+0424, the bytes D0 A4 in UTF-8; the CDATA part keeps its angle brackets as
  // text.
  EXPECT_EQ(xml.Root().Text(), "x & y\xD0\xA4<z>");
  EXPECT_EQ(XmlElement().Text(), "");
  EXPECT_TRUE(XmlElement().Children().empty());
}

TEST(Xml, MalformedInputIsRefusedAndLeavesAnEmptyDocument) {
  // The fixed seed makes the noise the same on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string cases[] = {
      "",
      "   ",
      "not xml at all",
      "<",
      "<status>OK",
      "<a><b></a></b>",
      "<a x=\"1></a>",
      "<!-- only a comment -->",
      std::string(kGeocodeReply).substr(0, 120),
      noise,
  };
  for (const std::string& text : cases) {
    Xml xml;
    // A good document goes in first, so that the checks below prove the failed load emptied it.
    ASSERT_TRUE(xml.LoadText("<ok/>"));
    std::string error;
    EXPECT_FALSE(xml.LoadText(text, &error)) << text.substr(0, 40);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(xml.IsLoaded());
    EXPECT_FALSE(xml.Root().IsValid());
    EXPECT_FALSE(xml.FindFirst("status").IsValid());
  }
}

TEST(Xml, OversizedInputIsRefusedUnread) {
  Xml xml;
  std::string error;
  // The text is 19 bytes long, so 10 refuses it, while the limit of 19 below shows that a text of
  // exactly the limit is taken.
  EXPECT_FALSE(xml.LoadText("<status>OK</status>", &error, 10));
  EXPECT_NE(error.find("larger than 10"), std::string::npos);
  EXPECT_TRUE(xml.LoadText("<status>OK</status>", &error, 19));
}

TEST(Xml, HostileShapesNeitherExpandNorOverflowTheStack) {
  // Nested entity definitions are not expanded: the text stays as small as the input.
  const std::string laughs =
      "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;&c;&c;&c;&c;&c;&c;&c;</l>";
  Xml xml;
  // Refusing the text would be just as good, hence the condition. Fully expanded, each c is 1000
  // characters and the eight of them 8000, far more than the input.
  if (xml.LoadText(laughs)) {
    EXPECT_LT(xml.Root().Text().size(), laughs.size());
  }

  std::string deep;
  constexpr int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i) deep += "<d>";
  deep += "<status>deep</status>";
  for (int i = 0; i < kDepth; ++i) deep += "</d>";
  // Loading, searching and joining text must all manage 200000 open elements, where one stack
  // frame for each level could exhaust the stack.
  ASSERT_TRUE(xml.LoadText(deep));
  EXPECT_EQ(xml.FindFirst("status").Text(), "deep");
  EXPECT_EQ(xml.Root().Text(), "deep");
}

}  // namespace
}  // namespace platform::data::test
