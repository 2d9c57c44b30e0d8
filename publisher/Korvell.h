#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "publisher/sdk/MaxSdk.h"

namespace Korvell {

/// The publisher's start-up: one object, kept across every scene load, that starts the ads-mediation
/// SDK and, if asked, the social-network SDK in its first frame. It makes itself after the launch's
/// first scene has loaded (AfterFirstSceneLoad); a scene may also place it. A second copy warns and
/// removes its own object.
class Korvell : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_alsoInitializeFacebookSDK", _alsoInitializeFacebookSDK);
  }

  /// The start-up hook, called once the first scene of the launch has loaded: adds an object "Korvell"
  /// with the component unless an object of that name exists.
  static void AfterFirstSceneLoad();
  /// The one live instance, or null.
  static Korvell* Instance() { return _instance.Get(); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnMaxSdkInitialized(const PublisherSdk::MaxSdk::SdkConfiguration& configuration);
  void OnFacebookInitialized();

  static inline platform::Ref<Korvell> _instance;
  bool _alsoInitializeFacebookSDK = true;
};

}  // namespace Korvell
