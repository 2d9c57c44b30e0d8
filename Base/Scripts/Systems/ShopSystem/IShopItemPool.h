#pragma once

#include <string>

namespace platform {
class GameObject;
}

/// What the shop asks of the template's pooling service: a scene object of the kind `id`. The pooling
/// service implements it; the shop finds the one among the loaded scenes.
class IShopItemPool {
 public:
  virtual ~IShopItemPool() = default;
  /// An object handed out by the pool, or null when it has no such kind or none to give.
  virtual platform::GameObject* InstantiateAPS(const std::string& id) = 0;
};
