#pragma once
// The fields of an HTML form post (application/x-www-form-urlencoded), decoded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::services {

class FormFields {
 public:
  // Decodes `body`; nullopt for a malformed escape or more than `maxFields` fields.
  static std::optional<FormFields> Parse(std::string_view body, std::size_t maxFields = 32);

  // The first value of `name`, or nullptr when the form has no such field.
  const std::string* Find(std::string_view name) const;

  std::size_t Count() const { return fields.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields;  // name and value, in form order
};

}  // namespace server::services
