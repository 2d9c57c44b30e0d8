/*
 * Keeps one list for the whole process, whichever engine a point belongs to; enabling adds a point
 * and disabling removes it.
 */
#include "helicopter_factory/Camera/KeptInSight.h"

#include <algorithm>

namespace {
std::vector<KeptInSight*>& Registry() {
  static std::vector<KeptInSight*> all;
  return all;
}
}  // namespace

const std::vector<KeptInSight*>& KeptInSight::All() { return Registry(); }

void KeptInSight::OnEnable() {
  auto& all = Registry();
  // Enabling twice must not list a point twice.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void KeptInSight::OnDisable() { std::erase(Registry(), this); }
