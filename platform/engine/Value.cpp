/*
 * Converts a value of one held type to the type a caller asks for. The To methods that take ok set
 * it true, try the held types in turn, and end with ok false and a zero, false or null result when
 * none fits. Text is parsed at each call and must match as a whole.
 */
#include "platform/engine/Value.h"

#include "platform/base/CheckedNumber.h"

#include <charconv>
#include <cstdlib>

namespace platform::engine {
namespace {
void Set(bool* ok, bool v) {
  if (ok) *ok = v;
}

bool ParseInt(std::string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  // from_chars accepts no plus sign, so it is skipped here. The whole text must be used up: "12a"
  // and " 12" fail, and so does a number beyond 64 bits.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}
}  // namespace

Value Value::FromText(std::string_view text) { return Value(std::string(text)); }

bool Value::ToBool(bool* ok) const {
  Set(ok, true);
  if (auto b = std::get_if<bool>(&data)) return *b;
  if (auto i = std::get_if<std::int64_t>(&data)) return *i != 0;
  if (auto d = std::get_if<double>(&data)) return *d != 0;
  if (auto s = std::get_if<std::string>(&data)) {
    // Spelling is exact: "TRUE" and an empty text end with ok false.
    if (*s == "true" || *s == "True" || *s == "yes" || *s == "1") return true;
    if (*s == "false" || *s == "False" || *s == "no" || *s == "0") return false;
  }
  Set(ok, false);
  return false;
}

std::int64_t Value::ToInt(bool* ok) const {
  Set(ok, true);
  if (auto i = std::get_if<std::int64_t>(&data)) return *i;
  if (auto b = std::get_if<bool>(&data)) return *b ? 1 : 0;
  if (auto d = std::get_if<double>(&data)) {
    if (auto whole = base::CheckedToInt<std::int64_t>(*d)) return *whole;
    Set(ok, false);
    return 0;
  }
  if (auto s = std::get_if<std::string>(&data)) {
    std::int64_t v = 0;
    if (ParseInt(*s, v)) return v;
  }
  Set(ok, false);
  return 0;
}

double Value::ToDouble(bool* ok) const {
  Set(ok, true);
  if (auto d = std::get_if<double>(&data)) return *d;
  if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
  if (auto b = std::get_if<bool>(&data)) return *b ? 1 : 0;
  if (auto s = std::get_if<std::string>(&data)) {
    double v = 0;
    if (ParseDouble(*s, v)) return v;
  }
  Set(ok, false);
  return 0;
}

std::string Value::ToText() const {
  if (auto s = std::get_if<std::string>(&data)) return *s;
  if (auto b = std::get_if<bool>(&data)) return *b ? "true" : "false";
  if (auto i = std::get_if<std::int64_t>(&data)) return std::to_string(*i);
  // Gives six decimals: 0.5 becomes "0.500000".
  if (auto d = std::get_if<double>(&data)) return std::to_string(*d);
  return {};
}

Object* Value::ToObject(bool* ok) const {
  Set(ok, true);
  if (auto o = std::get_if<Object*>(&data)) return *o;
  // None counts as a valid null object, so ok stays true.
  if (IsNone()) return nullptr;
  Set(ok, false);
  return nullptr;
}

}  // namespace platform::engine
