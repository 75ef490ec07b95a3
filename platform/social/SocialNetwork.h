#pragma once
// The social network the game shares posts through. A share calls its completion handler once, on
// the game's thread, whatever the outcome.

#include <functional>
#include <string>

namespace platform::social {

struct ShareResult {
  bool shared = false;   // the post went out
  std::string message;   // why not, when it did not
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                         const std::string& picture, std::function<void(const ShareResult&)> done) = 0;
};

// A build without a social network: every share ends at once, unshared, saying so.
class NoSocialNetwork : public SocialNetwork {
 public:
  static constexpr const char* kMessage = "no social network is available on this platform";
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                 std::function<void(const ShareResult&)> done) override {
    if (done) done({false, kMessage});
  }
};

}  // namespace platform::social
