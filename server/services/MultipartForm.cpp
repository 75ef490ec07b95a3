/*
 * Splits a form body into named parts without copying their bytes. Parse takes the boundary from
 * the content type through Parameter, then walks the body from delimiter to delimiter, reading a
 * part's headers before it looks for the end of its data. Part data are views, so the body must
 * outlive the form. The first departure from the layout ends the parse with nullopt, so no
 * half-read form is handed out.
 */
#include "server/services/MultipartForm.h"

#include <algorithm>
#include <cctype>

namespace server::services {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // tolower takes an unsigned char value; a negative char would be undefined behaviour.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of `key` among the "; key=value" parameters of a header, quotes removed (a quoted value
// may hold ";"); nullopt when absent or when a quote is left open.
std::optional<std::string> Parameter(std::string_view header, std::string_view key) {
  std::size_t at = header.find(';');
  while (at != std::string_view::npos && at < header.size()) {
    ++at;
    while (at < header.size() && (header[at] == ' ' || header[at] == '\t')) ++at;
    const std::size_t equals = header.find_first_of("=;", at);
    // A last piece with neither "=" nor ";" holds no value, so the search ends.
    if (equals == std::string_view::npos) return std::nullopt;
    if (header[equals] == ';') {
      at = equals;
      continue;
    }
    const std::string_view name = Trim(header.substr(at, equals - at));
    std::string value;
    std::size_t end = equals + 1;
    while (end < header.size() && header[end] == ' ') ++end;
    if (end < header.size() && header[end] == '"') {
      const std::size_t close = header.find('"', end + 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = header.substr(end + 1, close - end - 1);
      // Searching from the closing quote skips a ";" inside the value: in `form-data; name="a;b";
      // filename=x` the next parameter read is filename.
      end = header.find(';', close);
    } else {
      const std::size_t stop = header.find(';', end);
      value = Trim(header.substr(end, stop == std::string_view::npos ? std::string_view::npos : stop - end));
      end = stop;
    }
    if (name == key) return value;
    at = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MultipartForm> MultipartForm::Parse(std::string_view contentType, std::string_view body,
                                                  std::size_t maxParts) {
  if (!StartsWithNoCase(Trim(contentType), "multipart/form-data")) return std::nullopt;
  const auto boundary = Parameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
  const std::string delimiter = "--" + *boundary;
  // The line break before a delimiter belongs to the delimiter, so it is not counted as part data.
  const std::string separator = "\r\n" + delimiter;

  MultipartForm form;
  if (body.substr(0, delimiter.size()) != delimiter) return std::nullopt;
  std::size_t at = delimiter.size();
  for (;;) {
    if (body.substr(at, 2) == "--") return form;  // the closing delimiter
    if (body.substr(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const std::size_t headersEnd = body.find("\r\n\r\n", at);
    if (headersEnd == std::string_view::npos) return std::nullopt;
    MultipartPart part;
    bool named = false;
    std::string_view headers = body.substr(at, headersEnd - at);
    while (!headers.empty()) {
      const std::size_t lineEnd = headers.find("\r\n");
      const std::string_view line = headers.substr(0, lineEnd);
      if (StartsWithNoCase(line, "content-disposition:")) {
        // 20 is the length of "content-disposition:".
        if (!StartsWithNoCase(Trim(line.substr(20)), "form-data")) return std::nullopt;
        const auto name = Parameter(line, "name");
        if (!name) return std::nullopt;
        part.name = *name;
        part.fileName = Parameter(line, "filename").value_or("");
        named = true;
      }
      // headersEnd stops before the blank line, so the last header has no line break and ends the
      // loop here.
      if (lineEnd == std::string_view::npos) break;
      headers.remove_prefix(lineEnd + 2);
    }
    if (!named) return std::nullopt;
    const std::size_t dataStart = headersEnd + 4;
    const std::size_t dataEnd = body.find(separator, dataStart);
    if (dataEnd == std::string_view::npos) return std::nullopt;
    part.data = body.substr(dataStart, dataEnd - dataStart);
    // Checked before the part is added: with maxParts 16 the sixteenth part is accepted and the
    // seventeenth refuses the whole body.
    if (form.parts.size() == maxParts) return std::nullopt;
    form.parts.push_back(std::move(part));
    // Lands just behind the delimiter, where the loop expects "--" or a line break.
    at = dataEnd + separator.size();
  }
}

// The pointer leads into the form's own vector and must not be used after the form is gone.
const MultipartPart* MultipartForm::Find(std::string_view name) const {
  for (const MultipartPart& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

}  // namespace server::services
