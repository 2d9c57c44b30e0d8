/*
 * Looks up the ads SDK key and, separately, checks its shape; the lookup itself accepts a
 * malformed key.
 */
#include "publisher/AdsSdkKey.h"

#include <cctype>
#include <cstdlib>

#ifndef KORVELL_MAX_SDK_KEY
#define KORVELL_MAX_SDK_KEY ""
#endif

namespace Korvell {

std::optional<AdsSdkKey> FindAdsSdkKey() {
  if (const char* env = std::getenv("KORVELL_MAX_SDK_KEY"); env && *env)
    return AdsSdkKey{env, "the environment variable KORVELL_MAX_SDK_KEY"};
  if (const std::string built = KORVELL_MAX_SDK_KEY; !built.empty())
    return AdsSdkKey{built, "the build setting KORVELL_MAX_SDK_KEY"};
  return std::nullopt;
}

bool LooksLikeAdsSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  // The unsigned type matters: std::isalnum is undefined for negative char values.
  for (unsigned char c : key)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace Korvell
