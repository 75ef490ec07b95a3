/*
 * Logs a device in to a web service and turns its replies into callbacks for the game. Each
 * request waits in pending together with its callback; Poll drives both HTTP clients, takes out
 * the finished calls and gives them to Finish, which passes the result on through Later. Poll then
 * runs the entries in answers, so the game has to keep calling it to hear anything back. A login
 * reply sets token and userId, and a 401 on a later request clears them. Links and invite texts
 * leave through the share function given at construction, which may be empty.
 */
#include "platform/social/GraphSocialNetwork.h"

#include <algorithm>
#include <random>
#include <span>

#include "platform/data/Jpeg.h"
#include "platform/data/Json.h"
#include "platform/data/Png.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpRequest.h"

namespace platform::social {
namespace {

constexpr const char* kNotLoggedIn = "not logged in";

GraphResult Failed(std::string error) {
  GraphResult result;
  result.error = std::move(error);
  return result;
}

// "/me/scores" and "me/scores" name the same path under the prefix.
std::string Relative(const std::string& path) {
  std::size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  return path.substr(start);
}

// The query is cut off first, so "me/picture?width=64" counts. Only the last 7 characters are
// compared.
bool IsPicturePath(const std::string& path) {
  const std::string bare = path.substr(0, path.find('?'));
  return bare.size() >= 7 && bare.compare(bare.size() - 7, 7, "picture") == 0;
}

// The number after `key=` in the query of `path`, or `fallback`.
int QueryNumber(const std::string& path, const std::string& key, int fallback) {
  const std::size_t query = path.find('?');
  if (query == std::string::npos) return fallback;
  // `at` stands on the '?' or '&' in front of a parameter, so a key matches only where a parameter
  // starts: "width" is not found inside "maxwidth=5".
  for (std::size_t at = query; at != std::string::npos; at = path.find('&', at + 1)) {
    if (path.compare(at + 1, key.size() + 1, key + "=") != 0) continue;
    int value = 0;
    // Skips the separator, the key and the '='. In "p?width=64" `at` is 1 and the key has 5
    // characters, so the digits start at 1 + 5 + 2 = 8.
    std::size_t digit = at + key.size() + 2;
    // Stopping once value reaches 100000 keeps it at 999999 or less, so the int cannot overflow.
    // Further digits are ignored: 1234567 gives 123456.
    for (; digit < path.size() && path[digit] >= '0' && path[digit] <= '9' && value < 100000; ++digit) {
      value = value * 10 + (path[digit] - '0');
    }
    return value > 0 ? value : fallback;
  }
  return fallback;
}

// A boundary that the upload's bytes do not contain.
std::string BoundaryFor(std::string_view bytes, const GraphForm& form) {
  // Seeded from the size alone, so the same upload gets the same boundary each time. Uniqueness
  // comes from the search below, which draws again after a clash.
  std::mt19937 random(static_cast<std::uint32_t>(bytes.size() * 2654435761u));
  for (;;) {
    std::string boundary = "plovantix-";
    for (int i = 0; i < 24; ++i) boundary.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[random() % 36]);
    bool clash = bytes.find(boundary) != std::string_view::npos;
    for (const auto& [name, value] : form.fields) clash = clash || value.find(boundary) != std::string::npos;
    if (!clash) return boundary;
  }
}

// `image` scaled down (box filter, aspect kept) to fit `width` x `height`; a smaller one stays as it is.
void FitWithin(data::JpegImage& image, int width, int height) {
  if (image.width <= width && image.height <= height) return;
  // The smaller ratio satisfies both sides: 400 x 200 into 100 x 100 gives min(0.25, 0.5), so 100
  // x 50. The max below keeps a very thin picture from shrinking to 0 pixels on one side.
  const double scale = std::min(static_cast<double>(width) / image.width, static_cast<double>(height) / image.height);
  const int outW = std::max(1, static_cast<int>(image.width * scale));
  const int outH = std::max(1, static_cast<int>(image.height * scale));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4);
  for (int y = 0; y < outH; ++y) {
    // Source rows y0 up to, but not including, y1 are averaged into row y. Going from 5 rows to 2,
    // row 0 takes rows 0 and 1 and row 1 takes 2 to 4, so none is skipped or used twice. The max
    // keeps at least one row, so count is never 0.
    const int y0 = y * image.height / outH, y1 = std::max(y0 + 1, (y + 1) * image.height / outH);
    for (int x = 0; x < outW; ++x) {
      const int x0 = x * image.width / outW, x1 = std::max(x0 + 1, (x + 1) * image.width / outW);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* pixel = image.rgba.data() + (static_cast<std::size_t>(sy) * image.width + sx) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
        }
      }
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* target = out.data() + (static_cast<std::size_t>(y) * outW + x) * 4;
      for (int c = 0; c < 4; ++c) target[c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  // Replaced only now, since the loops above still read the old size and pixels.
  image.width = outW;
  image.height = outH;
  image.rgba = std::move(out);
}

// The message of a failed request: the service's own ("error":{"message":..}) when it sent one.
std::string ErrorOf(const net::HttpRequest& request) {
  // Each level is checked for its type before it is read, so a reply that is not JSON, or is
  // shaped differently, falls through to the request's own error text.
  const auto json = data::ParseJson(request.Text());
  if (json && json->is_object()) {
    const auto error = json->find("error");
    if (error != json->end() && error->is_object()) {
      const auto message = error->find("message");
      if (message != error->end() && message->is_string()) return message->get<std::string>();
    }
  }
  return request.Error();
}

}  // namespace

GraphSocialNetwork::GraphSocialNetwork(std::string graphAddress, std::string deviceId, ShareFunction share)
    : graphAddress(std::move(graphAddress)), deviceId(std::move(deviceId)), share(std::move(share)) {
  // Paths are appended without a leading slash (see Relative), so a non-empty address must end in
  // one.
  if (!this->graphAddress.empty() && this->graphAddress.back() != '/') this->graphAddress.push_back('/');
  // Pictures go through an HTTP client of their own, so this reply limit leaves logins and other
  // requests alone.
  net::HttpLimits limits = pictures.Limits();
  limits.maxReplyBytes = kMaxPictureBytes;
  pictures.SetLimits(limits);
}

GraphSocialNetwork::~GraphSocialNetwork() = default;

void GraphSocialNetwork::Init(const InitOptions& /*options*/, std::function<void()> done) {
  initialised = true;
  if (done) Later(std::move(done));
}

// The permissions are not sent: a login carries only the device id, so reading and publishing use
// the same request.
void GraphSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                                  std::function<void(const LoginResult&)> done) {
  Login(std::move(done));
}

void GraphSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>& /*permissions*/,
                                                     std::function<void(const LoginResult&)> done) {
  // A running session is enough for publishing, so no request is made. The read login above asks
  // the service again even then.
  if (IsLoggedIn()) {
    if (done) Later([done = std::move(done)] { done({"", false, true}); });
    return;
  }
  Login(std::move(done));
}

void GraphSocialNetwork::Login(std::function<void(const LoginResult&)> done) {
  Pending call;
  call.kind = Kind::Login;
  call.loginDone = std::move(done);
  call.request = http.PostForm(graphAddress + "login", {{"device", deviceId}});
  pending.push_back(std::move(call));
}

// GraphRequest and AppRequest check IsLoggedIn before they call this, since the header takes
// whatever token holds.
std::vector<std::string> GraphSocialNetwork::AuthHeaders() const { return {"Authorization: Bearer " + token}; }

void GraphSocialNetwork::GraphRequest(const std::string& path, HttpMethod method, const GraphForm& form,
                                      std::function<void(const GraphResult&)> done) {
  const std::string relative = Relative(path);
  // Pictures are public; everything else needs the session.
  if (!IsLoggedIn() && !(method == HttpMethod::Get && IsPicturePath(relative))) {
    if (done) Later([done = std::move(done)] { done(Failed(kNotLoggedIn)); });
    return;
  }
  Pending call;
  call.done = std::move(done);
  // This local hides the member of the same name, hence this->http further down.
  net::HttpCall http;
  http.url = graphAddress + relative;
  if (IsLoggedIn()) http.headers = AuthHeaders();
  if (method == HttpMethod::Post) {
    http.post = true;
    if (form.fileField.empty()) {
      http.body = net::EncodeForm(form.fields);
      http.contentType = "application/x-www-form-urlencoded";
    } else {
      // Only a view of the form's bytes, so it must not outlive this call; the encoded body is
      // what goes into the request.
      const std::string_view bytes(reinterpret_cast<const char*>(form.fileBytes.data()), form.fileBytes.size());
      const std::string boundary = BoundaryFor(bytes, form);
      http.body = net::EncodeMultipart(form.fields, form.fileField, form.fileName, bytes, boundary);
      // The header has to name the same boundary that the body was built with, or the service
      // cannot split the parts.
      http.contentType = "multipart/form-data; boundary=" + boundary;
    }
  }
  if (method == HttpMethod::Get && IsPicturePath(relative)) {
    call.kind = Kind::Picture;
    // The size is read from the query and capped, and a missing side gets the default. It is kept
    // with the call because Finish shrinks the decoded picture to it once the reply is in.
    call.width = std::min(QueryNumber(relative, "width", kDefaultPictureSide), kMaxPictureSide);
    call.height = std::min(QueryNumber(relative, "height", kDefaultPictureSide), kMaxPictureSide);
    call.request = pictures.Send(http);
  } else {
    call.request = this->http.Send(http);
  }
  pending.push_back(std::move(call));
}

void GraphSocialNetwork::ShareLink(const std::string& link, const std::string& title, const std::string& description,
                                   const std::string& /*picture*/, std::function<void(const ShareResult&)> done) {
  // The share function runs right here; only its result waits for Poll. The picture is not passed
  // on.
  ShareResult result = share ? share(title, description + "\n" + link) : ShareResult{false, kNoSocialNetwork};
  if (done) Later([done = std::move(done), result = std::move(result)] { done(result); });
}

void GraphSocialNetwork::FeedShare(const std::string& link, const std::string& linkName, const std::string& caption,
                                   const std::string& description, std::function<void(const ShareResult&)> done) {
  std::string text = caption;
  // Empty parts are skipped so that no blank lines appear: caption "A", no description and link
  // "L" give two lines, not three.
  for (const std::string* part : {&description, &link}) {
    if (part->empty()) continue;
    if (!text.empty()) text.push_back('\n');
    text += *part;
  }
  ShareResult result = share ? share(linkName, text) : ShareResult{false, kNoSocialNetwork};
  if (done) Later([done = std::move(done), result = std::move(result)] { done(result); });
}

void GraphSocialNetwork::AppRequest(const AppRequestParams& params, std::function<void(const GraphResult&)> done) {
  if (!IsLoggedIn()) {
    if (done) Later([done = std::move(done)] { done(Failed(kNotLoggedIn)); });
    return;
  }
  Pending call;
  call.kind = Kind::Invite;
  call.done = std::move(done);
  // Kept with the call because the invite code arrives only with the reply; FinishInvite then puts
  // the two together.
  call.shareText = params.message;
  call.shareSubject = params.title;
  net::HttpCall http;
  http.url = graphAddress + "me/apprequests";
  http.post = true;
  http.contentType = "application/x-www-form-urlencoded";
  http.body = net::EncodeForm({{"message", params.message}, {"title", params.title}});
  http.headers = AuthHeaders();
  call.request = this->http.Send(http);
  pending.push_back(std::move(call));
}

void GraphSocialNetwork::Poll() {
  // Both clients advance before pending is searched, so a request that completes here is finished
  // in this same Poll.
  http.Poll();
  pictures.Poll();
  for (std::size_t i = 0; i < pending.size();) {
    if (!pending[i].request->IsDone()) {
      ++i;
      continue;
    }
    // Moved out before Finish, because an invite calls the share function from there, and a
    // request started by it would grow pending and invalidate a reference into it. The index stays
    // put, since erase moves the next call into this place.
    Pending done = std::move(pending[i]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    Finish(done);
  }
  // Answers queued by a handler run in the next Poll, so a handler may start requests of its own.
  for (std::size_t count = answers.size(); count > 0 && !answers.empty(); --count) {
    // Taken off the queue before it runs, so a handler that calls Poll itself does not run the
    // same answer twice. Such a handler may also drain the queue, which is why the loop tests for
    // empty besides counting.
    auto answer = std::move(answers.front());
    answers.pop_front();
    answer();
  }
}

void GraphSocialNetwork::Finish(Pending& call) {
  if (call.kind == Kind::Login) return FinishLogin(call);
  const net::HttpRequest& request = *call.request;
  GraphResult result;
  if (request.HasError()) {
    result.error = ErrorOf(request);
    // A session the service no longer knows is over: the game's next login makes a new one.
    if (request.Status() == 401) token.clear(), userId.clear();
  } else if (call.kind == Kind::Picture) {
    result = PictureResult(request, call.width, call.height);
  } else {
    result.rawResult = request.Text();
  }
  // A successful invite still has to go through the share function. A failed one skips that and
  // reports its error below.
  if (call.kind == Kind::Invite && result.error.empty()) return FinishInvite(call, std::move(result));
  // The call is gone after this turn of Poll's loop, so the lambda takes the callback and the
  // result with it.
  if (call.done) Later([done = std::move(call.done), result = std::move(result)] { done(result); });
}

void GraphSocialNetwork::FinishLogin(Pending& call) {
  LoginResult result;
  const net::HttpRequest& request = *call.request;
  if (request.HasError()) {
    result.error = ErrorOf(request);
  } else {
    const auto json = data::ParseJson(request.Text());
    // Turns a missing or non-string value into an empty string, so one test below covers missing,
    // wrongly typed and empty fields.
    const auto text = [&](const data::Json* value) {
      return value && value->is_string() ? value->get<std::string>() : std::string();
    };
    // contains comes before [] because reading an absent key from a const object is not allowed.
    // The pointers refer into json and are valid only within this block.
    const data::Json* tokenValue = json && json->is_object() && json->contains("access_token") ? &(*json)["access_token"] : nullptr;
    const data::Json* user = json && json->is_object() && json->contains("user") ? &(*json)["user"] : nullptr;
    const data::Json* id = user && user->is_object() && user->contains("id") ? &(*user)["id"] : nullptr;
    // Both values are checked before either is stored, so token and userId change together. A
    // failed login leaves those of an earlier one in place.
    if (text(tokenValue).empty() || text(id).empty()) {
      result.error = "the login reply is not readable";
    } else {
      token = text(tokenValue);
      userId = text(id);
      result.loggedIn = true;
    }
  }
  if (call.loginDone) Later([done = std::move(call.loginDone), result = std::move(result)] { done(result); });
}

// The code goes out through the share sheet; the friends in "to" are the service's answer either way,
// since the service counted them already.
void GraphSocialNetwork::FinishInvite(Pending& call, GraphResult result) {
  auto json = data::ParseJson(result.rawResult);
  if (!json || !json->is_object()) {
    result.error = "the invite reply is not readable";
    if (call.done) Later([done = std::move(call.done), result = std::move(result)] { done(result); });
    return;
  }
  const auto code = json->find("code");
  const std::string codeText = code != json->end() && code->is_string() ? code->get<std::string>() : std::string();
  std::string text = call.shareText;
  // Replaces the first marker only; 6 is its length. With code AB12, "Join {code}!" becomes "Join
  // AB12!", while "Join me" gets AB12 on a line of its own. Without a code the marker is simply
  // removed.
  if (const std::size_t at = text.find("{code}"); at != std::string::npos) {
    text.replace(at, 6, codeText);
  } else if (!codeText.empty()) {
    text += text.empty() ? codeText : "\n" + codeText;
  }
  // A share that did not happen is no error here: its outcome is added to the reply as "shared"
  // and "share_message", and result.error stays empty.
  const ShareResult shared = share ? share(call.shareSubject, text) : ShareResult{false, kNoSocialNetwork};
  (*json)["shared"] = shared.shared;
  (*json)["share_message"] = shared.message;
  // With `replace`, invalid UTF-8 in a string becomes the replacement character; the default
  // handler would throw out of Poll instead.
  result.rawResult = json->dump(-1, ' ', false, data::Json::error_handler_t::replace);
  if (call.done) Later([done = std::move(call.done), result = std::move(result)] { done(result); });
}

GraphResult GraphSocialNetwork::PictureResult(const net::HttpRequest& request, int width, int height) const {
  GraphResult result;
  const auto bytes = request.Bytes();
  // Set before decoding, so the caller has the raw reply even when the picture cannot be read.
  result.rawResult = request.Text();
  data::JpegLimits limits;
  // The decoder works to the fixed maximum, not to the size asked for, because a larger picture is
  // still welcome and gets scaled down afterwards.
  limits.maxWidth = limits.maxHeight = kMaxPictureSide;
  limits.maxPixels = static_cast<std::size_t>(kMaxPictureSide) * kMaxPictureSide;
  limits.maxInputBytes = kMaxPictureBytes;
  data::JpegImage image;
  bool decoded = false;
  // The bytes decide the format, not the reply's headers. Whatever is not a PNG goes to the JPEG
  // decoder, which rejects the rest.
  if (data::Png::IsPng(bytes)) {
    decoded = data::Png::Decode(bytes, image, limits);
  } else {
    data::Jpeg codec;
    decoded = codec.Decode(bytes, image, limits);
  }
  if (!decoded) {
    result.error = "the picture is not a PNG or JPEG within the limits";
    return result;
  }
  // The result may be smaller than asked for, because nothing is enlarged and the aspect is kept,
  // so the size is read from the image afterwards.
  FitWithin(image, width, height);
  result.pictureWidth = image.width;
  result.pictureHeight = image.height;
  result.pictureRgba = std::move(image.rgba);
  return result;
}

}  // namespace platform::social
