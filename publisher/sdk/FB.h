#pragma once

#include "platform/core/SmallFunction.h"

namespace PublisherSdk {

/// Stand-in for the social-network SDK's client: initialisation with a completion callback, which
/// runs in the engine's delayed calls of the next frame, and app-activation reports, which are only
/// recorded. Reaches no network.
class FB {
 public:
  static bool IsInitialized();
  /// `onInitComplete` runs once initialisation is done; no hide-game handler, no login.
  static void Init(platform::Action onInitComplete);
  static void ActivateApp();
  /// App-activation reports so far.
  static int ActivationCount();
};

}  // namespace PublisherSdk
