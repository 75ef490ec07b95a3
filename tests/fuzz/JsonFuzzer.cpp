// The JSON reader on any bytes: it never throws, and what it accepts it writes out and reads back the same.
#include "platform/data/Json.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto json = platform::data::ParseJson(text, &error, 64 * 1024);
  if (!json) {
    if (error.empty()) {
      std::fprintf(stderr, "refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  const std::string written = json->dump();
  const auto again = platform::data::ParseJson(written, &error, 1u << 20);
  if (!again || *again != *json) {
    std::fprintf(stderr, "written JSON does not read back: %s\n", written.c_str());
    std::abort();
  }
  return 0;
}
