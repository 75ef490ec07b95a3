#pragma once
// The engine's XML reader: pugixml behind a load that never throws and refuses oversized input.
// No entity or DTD processing beyond XML's five predefined entities, so outside replies cannot expand.

#include "platform/data/XmlElement.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace platform::data {

constexpr std::size_t kDefaultXmlLimit = 4u << 20;  // outside input larger than this is refused

class Xml {
 public:
  Xml();
  ~Xml();
  Xml(Xml&&) noexcept;
  Xml& operator=(Xml&&) noexcept;

  // Replaces the document with `text`; false (document empty, `error` filled when given) for malformed,
  // empty or oversized input.
  bool LoadText(std::string_view text, std::string* error = nullptr, std::size_t maxBytes = kDefaultXmlLimit);
  bool IsLoaded() const { return loaded; }
  XmlElement Root() const;                             // the document element, or empty
  XmlElement FindFirst(std::string_view name) const;  // first element of that name anywhere, document order

 private:
  std::unique_ptr<pugi::xml_document> document;  // pugixml's tree
  bool loaded = false;                           // the last load succeeded
};

}  // namespace platform::data
