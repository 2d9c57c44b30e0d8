#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenHandle.h"

class SellArea;
class VehicleMain;

/// The buyer of one helicopter. It walks in along world +x when it starts and waits with its speech
/// bubble; once it has paid, `DoPath` walks it along the customer manager's path to its helicopter,
/// where it vanishes (its object is deactivated) and sends the helicopter flying. Once the next
/// helicopter and customer are made, 3 s later, its manager removes it.
class Customer : public platform::Component {
 public:
  /// How far the arrival walk goes along world +x, in world units, and how long it takes.
  static constexpr float ARRIVAL_DISTANCE = 35.0f;
  static constexpr float ARRIVAL_SECONDS = 3.0f;
  /// Seconds of the walk to the helicopter.
  static constexpr float PATH_SECONDS = 7.0f;
  /// Samples a segment of the walking path's curve, for an even pace along it.
  static constexpr int PATH_RESOLUTION = 10;
  /// Seconds from the end of the walk to the next helicopter and customer.
  static constexpr float NEXT_CUSTOMER_DELAY = 3.0f;

  /// The curve drawn through the path points.
  platform::PathType pathsystem = platform::PathType::CatmullRom;
  /// The walk to the helicopter has started.
  bool hasWalking = false;
  /// Set by the sell area when this customer has paid.
  bool hasPaid = false;

  template <class V>
  void Fields(V& v) {
    v("pathsystem", pathsystem);
    v("chatBubble", chatBubble);
  }

  void OnCreate() override;
  void OnStart() override;

  /// Walks to the helicopter, once; later calls do nothing.
  void DoPath();

  VehicleMain* Vehicle() const;
  platform::GameObject* ChatBubble() const { return chatBubble.Get(); }

 private:
  void OnPathEnd();
  void SetMoving(bool moving);

  /// Shown while the customer waits.
  platform::Ref<platform::GameObject> chatBubble;
  platform::Ref<platform::Animator> animator;
  /// The helicopter this customer buys: the one not yet sold when it was made.
  platform::Ref<VehicleMain> vehicleMain;
  platform::Ref<SellArea> sellArea;
  /// The walk in; a sale before it ends cuts it short.
  platform::TweenHandle arrival;
};
