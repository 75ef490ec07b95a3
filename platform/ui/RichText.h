#pragma once
// The label markup: <color=green>..</color> (a colour name or #RGB, #RGBA, #RRGGBB, #RRGGBBAA),
// <b>..</b>, <i>..</i> and <size=N>..</size>, nested. A text is cut into runs of one style.
// Markup that is not understood (an unknown tag or colour, a closing tag with nothing open) is shown
// as written; a tag left open runs to the end of the text; closing a tag that is not the innermost
// ends that tag only. At most kMaxDepth tags are open at once; deeper ones are shown as written.
// A size is a whole number above 0 (others are shown as written), at most kMaxRichTextSize.

#include "platform/engine/Color.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextRun {
  std::string text;
  engine::Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;         // in the label's size units; 0: the label's own size
  bool operator==(const TextRun&) const = default;
};

constexpr int kMaxRichTextDepth = 32;
constexpr int kMaxRichTextSize = 300;  // larger sizes are cut to this

// Cuts `source` into runs; `out` is cleared first. Empty runs are left out and neighbouring runs of one
// style are joined.
void ParseRichText(std::string_view source, engine::Color baseColor, std::vector<TextRun>& out);
// The text without the markup that ParseRichText understands.
std::string StripRichText(std::string_view source);
// A colour name of the markup ("green", "orange", "lime", ...) or a #hex value.
bool ParseRichTextColor(std::string_view value, engine::Color& out);
// The number of UTF-16 units of a UTF-8 text (what a label's length counts); a byte that does not
// start a valid character counts as one unit.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace platform::ui
