/*
 * Starts two SDKs from one component that outlives scene loads. The hook creates the object if
 * needed, OnCreate settles which instance stays, and OnStart makes the SDK calls. Their answers
 * come later, one through an event subscription that OnDestroy ends, the other through a callback.
 */
#include "publisher/Korvell.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "publisher/AdsSdkKey.h"
#include "publisher/sdk/FB.h"

namespace Korvell {

using platform::Log;
using PublisherSdk::FB;
using PublisherSdk::MaxSdk;

void Korvell::AfterFirstSceneLoad() {
  if (!platform::Engine::Exists()) return;
  platform::Engine& engine = platform::Engine::Current();
  if (engine.Find("Korvell")) return;
  engine.CreateObject("Korvell")->AddComponent<Korvell>();
}

void Korvell::OnCreate() {
  // One component per object: a second one on the same object goes, the object stays.
  for (const auto& c : gameObject().Components()) {
    if (c.get() == this || !dynamic_cast<Korvell*>(c.get())) continue;
    Log::Warning("[Korvell] \"" + gameObject().Name() + "\" already has a Korvell component; the second one is removed");
    SetEnabled(false);
    engine().Destroy(*this);
    return;
  }
  if (_instance) {
    Log::Warning("Instance of Korvell already exists!");
    // Off now, gone at the end of the frame: destroying the object inside its own creation hook
    // would pull it from under the call that is creating it.
    gameObject().SetActive(false);
    engine().Destroy(gameObject());
    return;
  }
  // Reached only when both duplicate checks pass, so a rejected copy never replaces the instance
  // or gets kept across loads.
  _instance = this;
  engine().KeepAcrossLoads(gameObject());
}

void Korvell::OnStart() {
  if (std::optional<AdsSdkKey> key = FindAdsSdkKey()) {
    if (!LooksLikeAdsSdkKey(key->value))
      Log::Warning("[Korvell] the ads SDK key from " + key->source + " is not 86 letters, digits, \"-\" or \"_\"; it is passed on as it is");
    MaxSdk::SetSdkKey(key->value);
    MaxSdk::InitializeSdk();
    // Subscribing after InitializeSdk is still in time, because completion is delivered in the
    // next frame's delayed calls and not inside that call.
    MaxSdk::OnSdkInitializedEvent().Add(this, &Korvell::OnMaxSdkInitialized);
  } else {
    Log::Warning(
        "[Korvell] no ads SDK key: set the environment variable KORVELL_MAX_SDK_KEY, or build with "
        "-DKORVELL_MAX_SDK_KEY=...; the game starts without ads");
  }
  if (!_alsoInitializeFacebookSDK) return;
  if (FB::IsInitialized()) {
    FB::ActivateApp();
  } else {
    // The callback runs in a later frame, when this component may be gone; it goes through the
    // reference and does nothing if that gives null.
    platform::Ref<Korvell> self(this);
    FB::Init([self] {
      if (Korvell* k = self.Get()) k->OnFacebookInitialized();
    });
  }
}

// The event was handed this component's address, so it must be taken out before the component
// goes.
void Korvell::OnDestroy() { MaxSdk::OnSdkInitializedEvent().Remove(this, &Korvell::OnMaxSdkInitialized); }

void Korvell::OnMaxSdkInitialized(const MaxSdk::SdkConfiguration&) { Log::Message("[Korvell] MaxSdk initialized"); }

void Korvell::OnFacebookInitialized() {
  FB::ActivateApp();
  Log::Message("[Korvell] Facebook SDK initialized");
}

}  // namespace Korvell
