#pragma once

#include <string>

#include "platform/events/ListenerList.h"

namespace PublisherSdk {

/// Stand-in for the ads-mediation SDK's client: the calls the start-up makes, answered the way the SDK
/// answers them, without a network. Initialisation completes in the engine's delayed calls of the next
/// frame, as the real SDK's notification arrives later than the call.
class MaxSdk {
 public:
  /// What the initialised notification carries.
  struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
  };

  static void SetSdkKey(const std::string& sdkKey);
  static void InitializeSdk();
  static bool IsInitialized();
  /// Raised once, when initialisation completes. Subscribers may come and go during the call.
  static platform::EventList<const SdkConfiguration&>& OnSdkInitializedEvent();
};

}  // namespace PublisherSdk
