#pragma once
// HTML form encoding (application/x-www-form-urlencoded) of field/value pairs, as the web services read them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

using FormField = std::pair<std::string, std::string>;  // field name, UTF-8 value
using FormFields = std::vector<FormField>;              // in the order they are sent

// Percent-encodes one name or value: letters, digits and "*-._" stay, a space becomes "+",
// every other byte (UTF-8 sequences byte by byte) becomes %XX with upper-case hex digits.
std::string FormEncodeComponent(std::string_view text);

// "name=value&name=value" in the given order; an empty list gives "".
std::string EncodeForm(const FormFields& fields);

// A multipart/form-data body: the text fields, then (when `fileField` is not empty) one file part.
// `boundary` must not occur in any value or in the file; names and the file name lose quotes, CR and LF.
std::string EncodeMultipart(const FormFields& fields, std::string_view fileField, std::string_view fileName,
                            std::string_view fileBytes, std::string_view boundary);

}  // namespace platform::net
