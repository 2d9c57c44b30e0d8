#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

/// The identifier that groups tweens for kill, complete, pause, play and restart by identifier.
/// A name is hashed once, when the identifier is made (64-bit; names never collide in practice);
/// a number is kept as it is. Names and numbers never match each other. Cheap to copy and compare.
class TweenId {
 public:
  /// No identifier: matches nothing.
  constexpr TweenId() = default;
  /// A named identifier, e.g. `SetId("VolumeDown")`. Implicit so that names read naturally.
  constexpr TweenId(std::string_view name) : value_(Hash(name)), kind_(Kind::Name) {}
  constexpr TweenId(const char* name) : TweenId(std::string_view(name)) {}
  /// A numbered identifier.
  static constexpr TweenId Number(int64_t number) {
    TweenId id;
    id.value_ = static_cast<uint64_t>(number);
    id.kind_ = Kind::Number;
    return id;
  }

  constexpr bool IsSet() const { return kind_ != Kind::None; }
  friend constexpr bool operator==(TweenId, TweenId) = default;

 private:
  enum class Kind : uint8_t { None, Name, Number };
  static constexpr uint64_t Hash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : text) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    return h;
  }

  uint64_t value_ = 0;
  Kind kind_ = Kind::None;
};

}  // namespace platform
