#pragma once
// The one argument of a message by name, a delayed call or a script command: nothing, a bool,
// a whole number, a fraction, a text, or an object. Conversions say whether they worked.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform::engine {

class Object;

class Value {
 public:
  Value() = default;
  Value(bool v) : data(v) {}
  Value(int v) : data(static_cast<std::int64_t>(v)) {}
  Value(std::int64_t v) : data(v) {}
  Value(float v) : data(static_cast<double>(v)) {}
  Value(double v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(Object* v) : data(v) {}

  static Value FromText(std::string_view text);  // script words: the text itself, converted on use

  bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
  bool ToBool(bool* ok = nullptr) const;          // true/false, yes/no, 1/0
  std::int64_t ToInt(bool* ok = nullptr) const;
  double ToDouble(bool* ok = nullptr) const;
  std::string ToText() const;
  Object* ToObject(bool* ok = nullptr) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Object*> data;
};

}  // namespace platform::engine
