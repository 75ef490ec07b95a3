// The XML reader on any bytes, then the walks the country lookup makes over a reply.
#include "platform/data/Xml.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {
namespace {
// Sums name and text sizes depth first, counting the root as depth 0. An element at depth 65 or
// more adds 0 and its children are not visited, which bounds the recursion on deeply nested input.
std::size_t Walk(const platform::data::XmlElement& element, int depth) {
  if (depth > 64) return 0;
  std::size_t bytes = element.Name().size() + element.Text().size();
  for (const platform::data::XmlElement& child : element.Children()) bytes += Walk(child, depth + 1);
  return bytes;
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::data::Xml xml;
  std::string error;
  const bool loaded = xml.LoadText(text, &error, 64 * 1024);
  // The result must match IsLoaded, and a refusal must carry a message.
  if (loaded != xml.IsLoaded() || (!loaded && error.empty())) {
    std::fprintf(stderr, "a load's result and its state disagree\n");
    std::abort();
  }
  if (!loaded) return 0;
  fuzz::Walk(xml.Root(), 0);
  for (const char* name : {"status", "result", "address_component", "short_name", "type"}) {
    const platform::data::XmlElement found = xml.FindFirst(name);
    // An absent name is allowed; the FirstChild call below reads Text even then.
    if (found.IsValid()) (void)found.Text();
    (void)xml.Root().FirstChild(name).Text();
  }
  return 0;
}
