#pragma once
// What a share through the device's share sheet came to, and the shape in which other parts (a social
// network client, the invite dialog) take the share sheet: a function of subject, text and a handler
// that is called exactly once, later, on the game's thread.

#include <cstddef>
#include <functional>
#include <string>

namespace platform::device {

enum class ShareChannel {
  None,        // nothing took the text
  Clipboard,   // the text is on the desktop's clipboard
  EmailDraft,  // a new e-mail with the subject and the text is open in the user's mail program
};

struct ShareOutcome {
  bool shared = false;                        // the helper program took the text (it exited with status 0)
  ShareChannel channel = ShareChannel::None;  // where the text went, or where it was meant to go
  std::string message;                        // kCopiedMessage, kDraftOpenedMessage, or why not
};

using ShareDone = std::function<void(const ShareOutcome&)>;
using ShareFunction = std::function<void(const std::string& subject, const std::string& text, ShareDone done)>;

inline constexpr const char* kCopiedMessage = "Copied";
inline constexpr const char* kDraftOpenedMessage = "E-mail draft opened";
inline constexpr std::size_t kMaxShareSubject = 256;      // bytes; a longer subject is cut at a character's edge
inline constexpr std::size_t kMaxShareText = 16 * 1024;   // bytes; a longer text is refused, not cut

}  // namespace platform::device
