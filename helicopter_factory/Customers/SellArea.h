#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

/// The zone where a finished helicopter is sold. This holds its switch and its label: the finished
/// helicopter turns it on, and the label shows green while it is on and red while it is off.
class SellArea : public platform::Component {
 public:
  /// A finished helicopter waits to be sold.
  bool enableSellArea = false;

  template <class V>
  void Fields(V& v) {
    v("enableSellArea", enableSellArea);
  }

  void OnCreate() override;
  /// Recolours the label from `enableSellArea`.
  void EnableText();

  platform::Text* SellText() const { return sellText.Get(); }

 private:
  /// The zone's label, found among its own object and descendants.
  platform::Ref<platform::Text> sellText;
};
