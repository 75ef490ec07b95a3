#pragma once
// The parts of a multipart/form-data body (a form with a file field, as picture uploads send it).
// Nothing here throws; a body that does not follow the format is refused as a whole.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::services {

struct MultipartPart {
  std::string name;      // the form field's name
  std::string fileName;  // "" for a plain field
  std::string_view data; // the part's bytes, inside the parsed body
};

class MultipartForm {
 public:
  // `contentType` is the request's Content-Type header; nullopt when it names no boundary, the body
  // is malformed or holds more than `maxParts` parts. The parts point into `body`.
  static std::optional<MultipartForm> Parse(std::string_view contentType, std::string_view body,
                                            std::size_t maxParts = 16);

  const MultipartPart* Find(std::string_view name) const;  // the first part of that name, or null

 private:
  std::vector<MultipartPart> parts;  // in body order
};

}  // namespace server::services
