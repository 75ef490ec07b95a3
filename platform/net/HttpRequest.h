#pragma once
// One HTTP request as the game's routines see it: polled for completion, read once done.
// Shared between the client (while the transfer runs) and any routine that holds it, so a routine
// may keep it after the client has finished with it, or drop it without cancelling the transfer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::net {

class HttpRequest {
 public:
  explicit HttpRequest(std::string url);

  bool IsDone() const { return done; }                      // finished, with or without an error
  bool HasError() const { return done && !error.empty(); }  // transport failure, timeout, reply over the cap or status >= 400
  const std::string& Error() const { return error; }        // "" unless HasError(); a short reason otherwise
  const std::string& Text() const { return body; }          // reply body as received (UTF-8 text for text replies)
  std::span<const std::uint8_t> Bytes() const;              // the same body as bytes (pictures)
  long Status() const { return status; }                    // HTTP status code; 0 when no reply arrived
  const std::string& Url() const { return url; }            // the address asked for

 private:
  friend class HttpClient;  // fills the body and finishes the request
  std::string& MutableBody() { return body; }
  void Finish(long statusCode, std::string errorText);

  std::string url;     // address asked for
  std::string body;    // reply body; kept on an error too (an error page's text)
  std::string error;   // reason of the failure, "" on success
  long status = 0;     // HTTP status of the reply
  bool done = false;   // set once, when the transfer ends
};

}  // namespace platform::net
