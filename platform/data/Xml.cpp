/*
 * Loads XML text into a pugixml tree and hands out element views into it. A load first clears the
 * old tree, so views taken earlier must not be used afterwards. The loaded flag is set last, and
 * without it Root returns an empty view.
 */
#include "platform/data/Xml.h"

#include <pugixml.hpp>

namespace platform::data {

Xml::Xml() : document(std::make_unique<pugi::xml_document>()) {}
Xml::~Xml() = default;
Xml::Xml(Xml&&) noexcept = default;
Xml& Xml::operator=(Xml&&) noexcept = default;

bool Xml::LoadText(std::string_view text, std::string* error, std::size_t maxBytes) {
  // A moved-from object has given its document away, so a new load makes another.
  if (!document) document = std::make_unique<pugi::xml_document>();
  document->reset();
  loaded = false;
  if (text.size() > maxBytes) {
    if (error) *error = "XML text larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  const pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    document->reset();
    return false;
  }
  if (!document->document_element()) {
    if (error) *error = "XML text has no element";
    document->reset();
    return false;
  }
  loaded = true;
  return true;
}

XmlElement Xml::Root() const {
  if (!loaded) return {};
  return XmlElement(document->document_element().internal_object());
}

XmlElement Xml::FindFirst(std::string_view name) const {
  const XmlElement root = Root();
  if (!root.IsValid()) return {};
  // The element's own search starts below it, so the root is compared here.
  if (root.Name() == name) return root;
  return root.FindFirst(name);
}

}  // namespace platform::data
