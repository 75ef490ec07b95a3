#pragma once
// The social network the game logs in to, reads its profile and friends' scores from, posts scores
// to, invites friends through and shares posts on. It speaks the shape of a graph service: paths
// such as "/me?fields=first_name", "/me/scores" or "/app/scores?fields=score,user.limit(30)", each
// answered with a JSON text (or a picture for picture paths).
//
// Every completion handler is called exactly once, on the game's thread, from `Poll` (which the game
// calls once a frame), whatever the outcome; a network that answers at once may call it from inside
// the request as well, so callers never rely on the order of a request and its answer.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::social {

inline constexpr const char* kNoSocialNetwork = "no social network is available on this platform";

struct ShareResult {
  bool shared = false;   // the post went out
  std::string message;   // what happened: why not when it did not, or how it went out
};

enum class HttpMethod { Get, Post };

// A form of a graph post: text fields, and at most one file field (a picture upload).
struct GraphForm {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string fileField;             // e.g. "image"; empty without a file
  std::string fileName;              // e.g. "Screenshot.png"
  std::vector<std::uint8_t> fileBytes;
};

struct GraphResult {
  std::string rawResult;             // the reply's text (a JSON object for data paths)
  std::string error;                 // non-empty when the request failed
  bool cancelled = false;            // the player cancelled
  // Picture paths: the picture decoded to RGBA, at most the size asked; empty otherwise.
  std::vector<std::uint8_t> pictureRgba;
  int pictureWidth = 0;
  int pictureHeight = 0;
};

struct LoginResult {
  std::string error;
  bool cancelled = false;
  bool loggedIn = false;
};

// An app request (an invitation to friends). `to` in the answer's raw text (a JSON object) lists
// the ids of the friends it reached, separated by ",".
struct AppRequestParams {
  std::string message;
  std::vector<std::string> recipients;   // empty: the player chooses (or the network does)
  std::vector<std::string> filters;
  std::vector<std::string> excludeIds;
  int maxRecipients = 0;                 // 0: no limit
  std::string data;
  std::string title;
};

struct InitOptions {
  std::string appId;
  std::string clientToken;
  std::string locale = "en_US";
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  // Initialisation and the session. `done` runs once the network is initialised (or has failed to be).
  virtual void Init(const InitOptions& /*options*/, std::function<void()> done) {
    if (done) done();
  }
  virtual bool IsInitialized() const { return false; }
  virtual void ActivateApp() {}
  virtual bool IsLoggedIn() const { return false; }
  virtual void LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                        std::function<void(const LoginResult&)> done) {
    if (done) done({kNoSocialNetwork, false, false});
  }
  virtual void LogInWithPublishPermissions(const std::vector<std::string>& /*permissions*/,
                                           std::function<void(const LoginResult&)> done) {
    if (done) done({kNoSocialNetwork, false, false});
  }
  virtual std::string UserId() const { return ""; }   // the logged-in user's id; "" when logged out
  virtual std::string GraphAddress() const { return ""; }  // prefix of full picture addresses, ends in "/"

  // A graph request; `form` is sent with posts only.
  virtual void GraphRequest(const std::string& path, HttpMethod method, const GraphForm& form,
                            std::function<void(const GraphResult&)> done) {
    GraphResult r;
    r.error = kNoSocialNetwork;
    (void)path, (void)method, (void)form;
    if (done) done(r);
  }
  virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                         const std::string& picture, std::function<void(const ShareResult&)> done) = 0;
  virtual void FeedShare(const std::string& link, const std::string& linkName, const std::string& caption,
                         const std::string& description, std::function<void(const ShareResult&)> done) {
    (void)link, (void)linkName, (void)caption, (void)description;
    if (done) done({false, kNoSocialNetwork});
  }
  virtual void AppRequest(const AppRequestParams& params, std::function<void(const GraphResult&)> done) {
    (void)params;
    GraphResult r;
    r.error = kNoSocialNetwork;
    if (done) done(r);
  }

  virtual void Poll() {}
};

// A build without a social network: every request ends at once, failed, saying so.
class NoSocialNetwork : public SocialNetwork {
 public:
  static constexpr const char* kMessage = kNoSocialNetwork;
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                 std::function<void(const ShareResult&)> done) override {
    if (done) done({false, kMessage});
  }
};

}  // namespace platform::social
