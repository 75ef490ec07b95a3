// A picture upload's body as the social service reads it: any bytes, under a content type taken from
// the input's first line, either parse into parts that lie inside the body or are refused, and the
// upload's picture goes through the same decoding the service uses, within its limits.
#include "server/services/MultipartForm.h"
#include "server/services/SocialPicture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line = input.find('\n');
  const std::string_view contentType = line == std::string_view::npos ? input : input.substr(0, line);
  const std::string_view body = line == std::string_view::npos ? std::string_view() : input.substr(line + 1);
  const auto form = server::services::MultipartForm::Parse(contentType, body);
  if (!form) return 0;
  if (const auto* image = form->Find("image")) {
    if (image->data.data() < body.data() || image->data.data() + image->data.size() > body.data() + body.size()) {
      std::abort();  // a part must point into the body it was read from
    }
    std::string error;
    const auto jpeg = server::services::SocialPicture::FromUpload(image->data, error);
    if (!jpeg && error.empty()) std::abort();  // a refusal always says why
  }
  return 0;
}
