/*
 * Holds one request's state, gives its body as bytes without copying it, and sets done last, after
 * status and error are filled.
 */
#include "platform/net/HttpRequest.h"

#include <utility>

namespace platform::net {

HttpRequest::HttpRequest(std::string address) : url(std::move(address)) {}

std::span<const std::uint8_t> HttpRequest::Bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

void HttpRequest::Finish(long statusCode, std::string errorText) {
  status = statusCode;
  error = std::move(errorText);
  done = true;
}

}  // namespace platform::net
