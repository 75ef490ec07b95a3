#pragma once
// A read-only view of one element of an Xml document. It is valid only while its document lives;
// an empty view (IsValid() false) answers every question with "nothing".

#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace platform::data {

class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(pugi::xml_node_struct* node) : node(node) {}

  bool IsValid() const { return node != nullptr; }
  std::string_view Name() const;                          // element name; "" for an empty view
  std::string Text() const;                               // all text inside, in document order (CDATA included)
  std::vector<XmlElement> Children() const;               // child elements in document order
  XmlElement FirstChild(std::string_view name) const;     // first child element of that name, or empty
  XmlElement FindFirst(std::string_view name) const;      // first element of that name below this one, depth first

 private:
  pugi::xml_node_struct* node = nullptr;  // owned by the document
};

}  // namespace platform::data
