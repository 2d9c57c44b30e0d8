#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace platform {

/// Names of an enum's values for the data files, in value order from 0. Specialise with PLATFORM_ENUM.
template <class E>
struct EnumInfo {
  static constexpr bool kDefined = false;
};

template <class E>
constexpr bool kHasEnumInfo = EnumInfo<E>::kDefined;

template <class E>
std::string_view EnumName(E value) {
  const auto i = static_cast<std::size_t>(value);
  return i < EnumInfo<E>::kNames.size() ? EnumInfo<E>::kNames[i] : std::string_view{};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < EnumInfo<E>::kNames.size(); ++i)
    if (EnumInfo<E>::kNames[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace platform

/// Declares the data names of an enum whose values run 0, 1, 2, ... Use at global scope.
#define PLATFORM_ENUM(Type, ...)                                                        \
  template <>                                                                           \
  struct platform::EnumInfo<Type> {                                                     \
    static constexpr bool kDefined = true;                                              \
    static constexpr auto kNames = std::to_array<std::string_view>({__VA_ARGS__});      \
  }
