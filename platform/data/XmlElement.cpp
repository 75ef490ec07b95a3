#include "platform/data/XmlElement.h"

#include <pugixml.hpp>

namespace platform::data {
namespace {
bool IsText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// The node after `current` in a depth-first walk of the nodes below `top`; empty at the end. An explicit
// walk instead of recursion, because a hostile reply may nest elements thousands of levels deep.
pugi::xml_node NextBelow(pugi::xml_node current, const pugi::xml_node& top) {
  if (current.first_child()) return current.first_child();
  while (current != top && !current.next_sibling()) current = current.parent();
  return current == top ? pugi::xml_node() : current.next_sibling();
}
}  // namespace

std::string_view XmlElement::Name() const { return node ? pugi::xml_node(node).name() : ""; }

std::string XmlElement::Text() const {
  std::string text;
  if (!node) return text;
  const pugi::xml_node top(node);
  for (pugi::xml_node n = top.first_child(); n; n = NextBelow(n, top)) {
    if (IsText(n)) text += n.value();
  }
  return text;
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> children;
  if (!node) return children;
  for (pugi::xml_node child : pugi::xml_node(node).children()) {
    if (child.type() == pugi::node_element) children.emplace_back(child.internal_object());
  }
  return children;
}

XmlElement XmlElement::FirstChild(std::string_view name) const {
  if (!node) return {};
  for (pugi::xml_node child : pugi::xml_node(node).children()) {
    if (child.type() == pugi::node_element && name == child.name()) return XmlElement(child.internal_object());
  }
  return {};
}

XmlElement XmlElement::FindFirst(std::string_view name) const {
  if (!node) return {};
  const pugi::xml_node top(node);
  for (pugi::xml_node n = top.first_child(); n; n = NextBelow(n, top)) {
    if (n.type() == pugi::node_element && name == n.name()) return XmlElement(n.internal_object());
  }
  return {};
}

}  // namespace platform::data
