/*
 * Records what the code under test asks of a social network and answers it from fields the test
 * sets. A call changes or records state at once, while its callback goes through Later into a
 * queue that Poll empties, so a test can look at the time between asking and being answered. Tests
 * fill in the answers before the request is made and call Poll to deliver them; while holding is
 * set, Poll delivers nothing and the queue keeps growing.
 */
#pragma once
// A social network for tests: a login that works or not, graph answers the test writes per path, and
// every answer held back until the next Poll, as a network on the other side of a connection gives them.

#include "platform/social/SocialNetwork.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace online::test {

class FakeSocialNetwork : public platform::social::SocialNetwork {
 public:
  struct Request {
    std::string path;
    platform::social::HttpMethod method;
    platform::social::GraphForm form;
  };

  bool IsInitialized() const override { return initialized; }
  void Init(const platform::social::InitOptions&, std::function<void()> done) override {
    initialized = true;
    Later([done] {
      if (done) done();
    });
  }
  bool IsLoggedIn() const override { return loggedIn; }
  // Without loginWorks the attempt is still counted and loggedIn keeps its former value, so a
  // refusal after an earlier success reports "refused" together with loggedIn true. The result is
  // built at delivery, from the flags as they stand in that Poll.
  void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const platform::social::LoginResult&)> done) override {
    ++logins;
    if (loginWorks) loggedIn = true;
    Later([this, done] {
      if (done) done({loginWorks ? "" : "refused", false, loggedIn});
    });
  }
  void LogInWithPublishPermissions(const std::vector<std::string>&, std::function<void(const platform::social::LoginResult&)> done) override {
    Later([this, done] {
      if (done) done({"", false, loggedIn});
    });
  }
  std::string UserId() const override { return loggedIn ? userId : ""; }
  std::string GraphAddress() const override { return graphAddress; }

  void GraphRequest(const std::string& path, platform::social::HttpMethod method, const platform::social::GraphForm& form,
                    std::function<void(const platform::social::GraphResult&)> done) override {
    requests.push_back({path, method, form});
    // The answer function runs here, during the request, and only its finished result waits for
    // Poll. Changing answers afterwards does not alter a reply already queued.
    platform::social::GraphResult result;
    if (const auto it = answers.find(path); it != answers.end()) result = it->second(requests.back());
    else result.error = "no answer for " + path;
    Later([done, result] {
      if (done) done(result);
    });
  }
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                 std::function<void(const platform::social::ShareResult&)> done) override {
    Later([done] {
      if (done) done({true, "shared"});
    });
  }
  void AppRequest(const platform::social::AppRequestParams& params,
                  std::function<void(const platform::social::GraphResult&)> done) override {
    appRequests.push_back(params);
    platform::social::GraphResult result;
    result.rawResult = appRequestAnswer;
    Later([done, result] {
      if (done) done(result);
    });
  }
  void Poll() override {
    if (holding) return;
    // The queue is moved out before it runs, so a callback that makes another request appends to
    // an empty pending and gets its answer in the next Poll, not in this one.
    auto due = std::move(pending);
    pending.clear();
    for (auto& answer : due) answer();
  }

  // The paths asked for, in order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& r : requests) paths.push_back(r.path);
    return paths;
  }

  bool initialized = false, loggedIn = false, loginWorks = true;
  bool holding = false;  // answers wait until it is cleared
  int logins = 0;
  std::string userId = "7001";
  std::string graphAddress = "http://127.0.0.1:9/social/";
  // Keyed by the exact path; a path with no entry gets an error result and is still recorded in
  // requests.
  std::map<std::string, std::function<platform::social::GraphResult(const Request&)>> answers;
  std::string appRequestAnswer;
  std::vector<Request> requests;
  std::vector<platform::social::AppRequestParams> appRequests;

 private:
  void Later(std::function<void()> answer) { pending.push_back(std::move(answer)); }
  std::vector<std::function<void()>> pending;
};

// A graph answer with the text `raw`.
inline std::function<platform::social::GraphResult(const FakeSocialNetwork::Request&)> Answer(std::string raw) {
  return [raw = std::move(raw)](const FakeSocialNetwork::Request&) {
    platform::social::GraphResult r;
    r.rawResult = raw;
    return r;
  };
}

}  // namespace online::test
