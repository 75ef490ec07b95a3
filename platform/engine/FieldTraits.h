/*
 * Converts typed values to and from JSON through one template, FieldTraits, whose specialization
 * the compiler picks from the field's type. FromJson checks the kind, size or range of the JSON
 * before it writes, and returns false on a mismatch with `out` untouched, so a caller keeps its
 * old value after bad input. Compound types rest on simpler ones: vectors and colours read each
 * part with JsonToFloat, a quaternion reads as a Vector3, and a std::vector defers to the traits
 * of its element.
 */
#pragma once
// How a field of a given type turns into JSON (for dumps) and back (for scripts and scene data).

#include "platform/data/Json.h"
#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::engine {

// A JSON number as a float; false for anything else and for numbers beyond a float's range.
inline bool JsonToFloat(const data::Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Only finite values are range-checked: 1e39 is above the float maximum of about 3.4e38 and is
  // refused, since casting it would be undefined, while an infinity or NaN has a float counterpart
  // and goes through.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Fallback for types without a specialization. It has no ToJson or FromJson, so generic code must
// test kSupported before it names them. The second parameter is the slot where the specializations
// below put their enable_if condition.
template <class F, class = void>
struct FieldTraits {
  static constexpr bool kSupported = false;
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(bool v) { return v; }
  static bool FromJson(const data::Json& j, bool& out) {
    if (j.is_boolean()) { out = j.get<bool>(); return true; }
    // Zero is false and every other whole number is true, so 2 reads as true.
    if (j.is_number_integer()) { out = j.get<std::int64_t>() != 0; return true; }
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      // Just these two spellings of each word are taken; "TRUE" or "1" as a string is refused.
      if (s == "true" || s == "True") { out = true; return true; }
      if (s == "false" || s == "False") { out = false; return true; }
    }
    return false;
  }
};

// The standard counts bool as integral, so it is left out here and handled by its own
// specialization above.
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(F v) { return v; }
  static bool FromJson(const data::Json& j, F& out) {
    // A whole number the field can hold: 1e300 or 2^40 for an int is refused, not wrapped.
    const auto whole = data::CheckedToInt<F>(j);
    if (whole) out = *whole;
    return whole.has_value();
  }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static constexpr bool kSupported = true;
  // JSON has no literal for NaN or infinity, so they are written as null. Reading that null back
  // fails, because FromJson takes numbers only.
  static data::Json ToJson(F v) { return std::isfinite(v) ? data::Json(v) : data::Json(nullptr); }
  static bool FromJson(const data::Json& j, F& out) {
    if constexpr (std::is_same_v<F, float>) {
      return JsonToFloat(j, out);
    } else {
      if (!j.is_number()) return false;
      out = static_cast<F>(j.get<double>());
      return true;
    }
  }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_enum_v<F>>> {
  static constexpr bool kSupported = true;
  using U = std::underlying_type_t<F>;
  // Written as a number, not a name: KeyCode::Right is dumped as 2.
  static data::Json ToJson(F v) { return static_cast<std::int64_t>(static_cast<U>(v)); }
  static bool FromJson(const data::Json& j, F& out) {
    if (!j.is_number_integer()) return false;
    // The range is that of the underlying type, not of the named enumerators. For KeyCode, stored
    // in a std::uint8_t, 300 is refused but 200 is accepted although no key has that value.
    const auto whole = data::CheckedToInt<U>(j);
    if (whole) out = static_cast<F>(*whole);
    return whole.has_value();
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::string& v) { return v; }
  static bool FromJson(const data::Json& j, std::string& out) {
    if (j.is_string()) { out = j.get<std::string>(); return true; }
    // A bare number or boolean is taken as its JSON text, so 12 becomes "12" and true becomes
    // "true". Null, arrays and objects are refused.
    if (j.is_number() || j.is_boolean()) { out = j.dump(); return true; }
    return false;
  }
};

template <>
struct FieldTraits<Vector2> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(Vector2 v) { return data::Json::array({v.x, v.y}); }
  static bool FromJson(const data::Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    // Filled in a local first, so that a bad second element does not leave `out` half changed.
    Vector2 v;
    if (!JsonToFloat(j[0], v.x) || !JsonToFloat(j[1], v.y)) return false;
    out = v;
    return true;
  }
};

template <>
struct FieldTraits<Vector3> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(Vector3 v) { return data::Json::array({v.x, v.y, v.z}); }
  static bool FromJson(const data::Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    Vector3 v;
    if (!JsonToFloat(j[0], v.x) || !JsonToFloat(j[1], v.y) || !JsonToFloat(j[2], v.z)) return false;
    out = v;
    return true;
  }
};

template <>
struct FieldTraits<Quaternion> {
  static constexpr bool kSupported = true;
  // Written as three Euler angles, in the degrees that Quaternion::Euler takes, not as the four
  // raw components. An array of four numbers therefore fails to read back.
  static data::Json ToJson(Quaternion q) {
    const Vector3 e = q.EulerAngles();
    return data::Json::array({e.x, e.y, e.z});
  }
  static bool FromJson(const data::Json& j, Quaternion& out) {
    Vector3 e;
    if (!FieldTraits<Vector3>::FromJson(j, e)) return false;
    out = Quaternion::Euler(e);
    return true;
  }
};

template <>
struct FieldTraits<Color> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(Color c) { return data::Json::array({c.r, c.g, c.b, c.a}); }
  static bool FromJson(const data::Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts opaque because it may be left out: [1, 0, 0] reads as solid red. ToJson writes
    // all four parts.
    Color c{0, 0, 0, 1.0f};
    if (!JsonToFloat(j[0], c.r) || !JsonToFloat(j[1], c.g) || !JsonToFloat(j[2], c.b)) return false;
    if (j.size() == 4 && !JsonToFloat(j[3], c.a)) return false;
    out = c;
    return true;
  }
};

// A vector is supported exactly when its element is, so nesting works (a vector of vectors of
// int), and a vector of an unsupported type falls back to the primary template.
template <class E>
struct FieldTraits<std::vector<E>, std::enable_if_t<FieldTraits<E>::kSupported>> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const std::vector<E>& v) {
    data::Json a = data::Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<E>::ToJson(e));
    return a;
  }
  static bool FromJson(const data::Json& j, std::vector<E>& out) {
    if (!j.is_array()) return false;
    // All or nothing: for a vector of float, [1, "x", 3] fails at the second element and the old
    // contents stay. On success the new list replaces the old one, and an empty array empties it.
    std::vector<E> result;
    result.reserve(j.size());
    for (const auto& e : j) {
      E value{};
      if (!FieldTraits<E>::FromJson(e, value)) return false;
      result.push_back(std::move(value));
    }
    out = std::move(result);
    return true;
  }
};

}  // namespace platform::engine
