#pragma once
// Names a method of a class table by the member function it binds, so that code can schedule,
// cancel and ask about delayed calls by symbol (`Invoke(&Spinner::Reverse, 1.0f)`) that the compiler
// and grep follow, while the table still gives the call its name for dumps and scripts.
//
// The key is the bits of the member pointer. Component classes derive in a single line, so within
// one class table two member functions never share them, and a base's member named through a
// derived class has the same bits.

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace platform::engine {

struct MethodKey {
  std::array<unsigned char, 2 * sizeof(void*)> bits{};  // all zero: no member function

  template <class M>
  static MethodKey Of(M member) {
    static_assert(std::is_member_function_pointer_v<M>, "a method key is made from a member function");
    static_assert(sizeof(M) <= sizeof(bits), "member pointers of this compiler do not fit a method key");
    MethodKey key;
    std::memcpy(key.bits.data(), &member, sizeof(M));
    return key;
  }

  bool Empty() const { return *this == MethodKey{}; }
  bool operator==(const MethodKey&) const = default;
};

struct MethodKeyHash {
  size_t operator()(const MethodKey& key) const {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(key.bits.data()), key.bits.size()));
  }
};

}  // namespace platform::engine
