#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// On the worker: shows an accessory when the shop's catalogue marks its item bought.
class WornShopItem : public platform::Component {
 public:
  std::string itemName;
  /// The accessory, hidden unless bought.
  platform::Ref<platform::GameObject> worn;

  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("worn", worn);
  }

  void OnStart() override;
};
