#pragma once

#include <optional>
#include <string>

namespace Korvell {

/// The ads-mediation SDK key and where it was found. It is a setting, never part of the source: the
/// environment variable KORVELL_MAX_SDK_KEY at run time, else the CMake cache variable of the same name
/// at build time (see docs/publisher.md).
struct AdsSdkKey {
  std::string value;
  /// "the environment variable KORVELL_MAX_SDK_KEY" or "the build setting KORVELL_MAX_SDK_KEY".
  std::string source;
};

/// The key, or nothing when neither setting gives one.
std::optional<AdsSdkKey> FindAdsSdkKey();
/// An 86-character string of letters, digits, "-" and "_", as the SDK issues them.
bool LooksLikeAdsSdkKey(const std::string& key);

}  // namespace Korvell
