#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Canvas.h"

class LevelPanel;

/// Flies a coin image from where a coin was collected in the world to the coin counter, then counts
/// the coin under "Coin", refreshes the level panel's coin texts and runs the collect event's
/// completion. The images are the pooling service's "CoinImage" clones.
///
/// When the pool gives no image the coin is counted at once, without a flight, and a warning says so.
/// Switching the converter off stops it hearing coins; flights under way still land. Destroying it
/// ends them uncounted.
class CoinWorldToUIConverter : public platform::Component {
 public:
  /// Seconds of a flight.
  static constexpr float GEM_MOVEMENT_DURATION = 0.65f;
  /// The pooled kind of the flying images.
  static constexpr const char* COIN_IMAGE_ID = "CoinImage";

  /// The coin counter's icon: where the images fly to.
  platform::Ref<platform::Transform> GemImageTarget;
  /// The canvas the images fly in.
  platform::Ref<platform::Canvas> Canvas;

  template <class V>
  void Fields(V& v) {
    v("GemImageTarget", GemImageTarget);
    v("Canvas", Canvas);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts a flight from `gemPosition` (world); `onCompleted` runs when the coin has been counted.
  void OnGemCollected(platform::Vec3 gemPosition, std::function<void()> onCompleted);
  /// The point on `canvas`, in world space, that shows where `worldPosition` shows through the main camera.
  static platform::Vec3 WorldToUISpace(const platform::Canvas& canvas, const platform::Vec3& worldPosition);
  /// Flights under way.
  int FlightsInProgress() const;

 private:
  struct Flight {
    platform::Ref<platform::GameObject> image;
    std::function<void()> onCompleted;
    platform::TweenHandle tween;
    bool busy = false;
  };
  /// A free flight record; records are reused, so flights allocate nothing once enough exist.
  int TakeFlight();
  void Land(int flight);
  void ReturnImage(int flight);
  void CountCoin(std::function<void()>& onCompleted);

  std::vector<Flight> flights;
  platform::Ref<LevelPanel> levelPanel;
};
