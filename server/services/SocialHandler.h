#pragma once
// The social service: accounts bound to a device, display names and pictures, friends made by invite
// codes, and the scores of a player and their friends, spoken in the shape of a graph service
// ("/me?fields=first_name", "/me/scores", "/app/scores?fields=score,user.limit(30)", ...) under a
// prefix of the web service. Replies are JSON objects, pictures JPEG.
//
// "login" (a form post with the device identifier) opens a session and answers its token; every other
// call carries it as "Authorization: Bearer TOKEN", except the pictures, which are public like the
// picture addresses the leaderboards hand to every player. The service keeps only digests of tokens
// and device identifiers. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "server/services/SocialPicture.h"
#include "server/services/UploadLimiter.h"

namespace server::services {

class FormFields;
class SocialStore;
struct HttpReply;
struct SocialUser;

struct SocialRequest {
  std::string_view method;         // "GET", "POST", ...
  std::string_view path;           // after the service's prefix, without the query: "me/scores"
  std::string_view query;          // after "?", "" without one
  std::string_view body;           // the request's body
  std::string_view authorization;  // the Authorization header, "" without one
  std::string_view contentType;    // the Content-Type header
  std::string_view client;         // the sender's address ("" = not known)
};

class SocialHandler {
 public:
  struct Settings {
    std::int64_t maxScore = 1000000000;      // a higher posted score is refused
    std::int64_t sessionSeconds = 30 * 86400; // a session older than this must log in again
    int keepSessions = 8;                    // sessions an account keeps (its devices' newest)
    int maxOpenInvites = 20;                 // open codes per account; the oldest go first
    UploadLimiter::Limits logins{30};        // logins a minute per client address
    UploadLimiter::Limits calls{300};        // calls a minute per account
    UploadLimiter::Limits changes{30};       // names, pictures, invites and redeemed codes a minute per account
  };

  static constexpr std::size_t kMaxBody = 8192;  // bodies of everything but picture uploads
  static constexpr std::size_t kMaxPhotoBody = SocialPicture::kMaxUploadBytes + 16384;  // with the form around it
  static constexpr std::size_t kMaxName = 64;    // bytes of a display name, after cleaning

  // `now` gives the time in seconds (tests move it).
  SocialHandler(SocialStore& store, std::function<std::int64_t()> now, Settings settings);
  SocialHandler(SocialStore& store, std::function<std::int64_t()> now);

  HttpReply Handle(const SocialRequest& request) const;

  // The largest body a request for `path` (after the prefix) may have.
  static std::size_t BodyLimit(std::string_view path);

 private:
  HttpReply Login(const SocialRequest& request) const;
  HttpReply Authorised(const SocialRequest& request, const std::string& me) const;
  HttpReply Me(const SocialRequest& request, const std::string& me) const;
  HttpReply PictureOf(std::string_view id) const;
  HttpReply UploadPhoto(const SocialRequest& request, const std::string& me) const;
  HttpReply PostScore(const FormFields& form, const std::string& me) const;
  HttpReply ScoresOf(std::string_view id, const std::string& me) const;
  HttpReply AppScores(std::string_view query, const std::string& me) const;
  HttpReply NewInvite(const std::string& me) const;
  HttpReply Redeem(const FormFields& form, const std::string& me) const;
  HttpReply FriendList(const std::string& me) const;
  HttpReply AppRequest(const std::string& me) const;
  // The account of the request's token; "" with `refusal` filled when there is none.
  std::string Session(const SocialRequest& request, HttpReply& refusal) const;
  bool TakeChange(const std::string& me) const;

  SocialStore& store;                        // the accounts
  std::function<std::int64_t()> now;         // seconds
  Settings settings;                         // caps and limits
  mutable UploadLimiter loginLimiter;        // logins per address
  mutable UploadLimiter callLimiter;         // calls per account
  mutable UploadLimiter changeLimiter;       // changes per account
};

}  // namespace server::services
