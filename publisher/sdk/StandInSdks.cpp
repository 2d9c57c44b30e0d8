/*
 * Answers the SDK calls from one shared State. Each initialisation marks itself as running, then
 * finishes in a deferred step that flips the flags and notifies the caller: an event for ads, one
 * stored callback for FB.
 */
#include "platform/engine/Engine.h"
#include "publisher/sdk/FB.h"
#include "publisher/sdk/MaxSdk.h"
#include "publisher/sdk/SdkCalls.h"

namespace PublisherSdk {

namespace {

struct State {
  std::vector<std::string> calls;
  std::string maxSdkKey;
  bool maxInitializing = false;
  bool maxInitialized = false;
  platform::EventList<const MaxSdk::SdkConfiguration&> maxInitializedEvent;
  bool fbInitializing = false;
  platform::Action fbOnInitComplete;
  bool fbInitialized = false;
  int fbActivations = 0;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S() {
  static State state;
  return state;
}

/// Runs `done` as the SDK's own dispatch would: after the call, in the next frame's delayed calls.
void Later(platform::Action done) {
  // Without an engine the step runs inside the call itself, so the initialised flag is already set
  // on return.
  if (platform::Engine::Exists())
    platform::Engine::Current().CallLater(0, std::move(done));
  else
    done();
}

}  // namespace

std::vector<std::string>& SdkCalls() { return S().calls; }

void ResetSdks() {
  S().maxInitializedEvent.Clear();
  S() = State{};
}

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
  S().calls.push_back("MaxSdk.SetSdkKey");
  S().maxSdkKey = sdkKey;
}

void MaxSdk::InitializeSdk() {
  S().calls.push_back("MaxSdk.InitializeSdk");
  // A repeated call is recorded but starts nothing, which keeps the event from being raised twice.
  if (S().maxInitializing || S().maxInitialized) return;
  S().maxInitializing = true;
  Later([] {
    S().maxInitializing = false;
    S().maxInitialized = true;
    // Success means only that a key is present at this moment, so one set after InitializeSdk but
    // before completion still counts.
    S().maxInitializedEvent.Invoke(SdkConfiguration{!S().maxSdkKey.empty()});
  });
}

bool MaxSdk::IsInitialized() { return S().maxInitialized; }

platform::EventList<const MaxSdk::SdkConfiguration&>& MaxSdk::OnSdkInitializedEvent() { return S().maxInitializedEvent; }

bool FB::IsInitialized() {
  S().calls.push_back("FB.IsInitialized");
  return S().fbInitialized;
}

void FB::Init(platform::Action onInitComplete) {
  S().calls.push_back("FB.Init");
  if (S().fbInitializing) return;
  S().fbInitializing = true;
  S().fbOnInitComplete = std::move(onInitComplete);
  Later([] {
    S().fbInitializing = false;
    S().fbInitialized = true;
    // Moved out before the call, so the callback can store a new one through Init without
    // overwriting itself while running.
    platform::Action done = std::move(S().fbOnInitComplete);
    if (done) done();
  });
}

void FB::ActivateApp() {
  S().calls.push_back("FB.ActivateApp");
  ++S().fbActivations;
}

int FB::ActivationCount() { return S().fbActivations; }

}  // namespace PublisherSdk
