#pragma once
// The social network of the game's own web service (its "social/" paths): logs in with the device's
// identifier, speaks the graph paths over HTTP and hands every answer to the game in Poll. Shares go
// through the device's share sheet (the function given at construction), since the service has no
// feed: what the share sheet reports is what the caller is told.
//
// The session token lives in this object's memory only: it is never saved, logged or shown, and a new
// start logs in again. It travels in the Authorization header, never in an address.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/social/SocialNetwork.h"

namespace platform::net {
class HttpRequest;
}

namespace platform::social {

class GraphSocialNetwork : public SocialNetwork {
 public:
  // The share sheet: hands `text` (titled `subject`) to the user and reports what happened.
  using ShareFunction = std::function<ShareResult(const std::string& subject, const std::string& text)>;

  static constexpr std::size_t kMaxPictureBytes = 256 * 1024;  // a larger picture reply is refused
  static constexpr int kMaxPictureSide = 1024;                 // as are wider or taller pictures
  static constexpr int kDefaultPictureSide = 128;              // asked for when the path names no size

  // `graphAddress` is the service's social prefix ("http://host:port/social/"); `deviceId` logs in.
  GraphSocialNetwork(std::string graphAddress, std::string deviceId, ShareFunction share);
  ~GraphSocialNetwork() override;

  void Init(const InitOptions& options, std::function<void()> done) override;
  bool IsInitialized() const override { return initialised; }
  bool IsLoggedIn() const override { return !token.empty(); }
  // Permissions are taken as given: the service has no other rights to grant.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const LoginResult&)> done) override;
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                   std::function<void(const LoginResult&)> done) override;
  std::string UserId() const override { return userId; }
  std::string GraphAddress() const override { return graphAddress; }

  // `path` is a graph path ("/me/scores", "me/photos", "/123/picture?g&width=128&height=128"); picture
  // paths answer the picture decoded (PNG or JPEG) and scaled down to at most the size they ask for.
  void GraphRequest(const std::string& path, HttpMethod method, const GraphForm& form,
                    std::function<void(const GraphResult&)> done) override;
  void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                 const std::string& picture, std::function<void(const ShareResult&)> done) override;
  void FeedShare(const std::string& link, const std::string& linkName, const std::string& caption,
                 const std::string& description, std::function<void(const ShareResult&)> done) override;
  // Asks the service for an invite code and passes `message` with the code on through the share
  // sheet ("{code}" in the message is replaced by it; otherwise it follows on a line of its own). The
  // answer's raw text is the service's: "to" lists the friends who took the player's codes since the
  // last request, "code" the new code, and "shared" / "share_message" tell how the share went.
  void AppRequest(const AppRequestParams& params, std::function<void(const GraphResult&)> done) override;

  void Poll() override;

  std::size_t PendingCount() const { return pending.size(); }  // requests still running (tests)

 private:
  enum class Kind { Login, Data, Picture, Invite };
  struct Pending {
    std::shared_ptr<net::HttpRequest> request;
    Kind kind = Kind::Data;
    std::function<void(const GraphResult&)> done;       // Data, Picture, Invite
    std::function<void(const LoginResult&)> loginDone;  // Login
    int width = 0, height = 0;                          // asked picture size
    std::string shareText;                              // Invite: the message to pass on
    std::string shareSubject;                           // Invite: its title
  };

  void Login(std::function<void(const LoginResult&)> done);
  void Finish(Pending& pending);
  void FinishLogin(Pending& pending);
  void FinishInvite(Pending& pending, GraphResult result);
  GraphResult PictureResult(const net::HttpRequest& request, int width, int height) const;
  std::vector<std::string> AuthHeaders() const;
  void Later(std::function<void()> call) { answers.push_back(std::move(call)); }

  std::string graphAddress;          // ends in "/"
  std::string deviceId;              // the login
  ShareFunction share;               // the share sheet
  std::string token;                 // the session's token; "" while logged out
  std::string userId;                // the account's id; "" while logged out
  bool initialised = false;          // Init has run
  net::HttpClient http;              // text replies
  net::HttpClient pictures;          // picture replies, capped at kMaxPictureBytes
  std::vector<Pending> pending;      // requests in flight
  std::deque<std::function<void()>> answers;  // completions waiting for the next Poll
};

}  // namespace platform::social
