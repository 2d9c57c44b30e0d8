/*
 * Ties name strings to the engine layer's C++ types in the registry it is given, so that data can
 * refer to them by name. Components and assets go in through separate calls, and some component
 * entries chain Operation calls that also give methods a name. It keeps no state of its own:
 * everything it sets up lives in the registry.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterWalker.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SwingMotion.h"
#include "platform/scene/Activator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GreyOut.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& types) {
  // The engine layer's own components (physics, rendering, UI) register here as they are added.
  types.Component<CharacterWalker>("CharacterWalker");
  // Each Operation in the chain belongs to the component registered at its head. A method left out
  // of the chain, here or below, gets no name from this function.
  types.Component<Activator>("Activator")
      .Operation("SetActive", &Activator::SetActive)
      .Operation("Activate", &Activator::Activate)
      .Operation("Deactivate", &Activator::Deactivate)
      .Operation("Toggle", &Activator::Toggle);
  types.Component<Rigidbody>("Rigidbody");
  types.Component<BoxCollider>("BoxCollider");
  types.Component<SphereCollider>("SphereCollider");
  types.Component<CapsuleCollider>("CapsuleCollider");
  types.Component<Camera>("Camera");
  types.Component<Light>("Light");
  types.Component<MeshRenderer>("MeshRenderer");
  // Registered as an asset, like AudioClip below, while the MeshRenderer above is a component that
  // sits on an object.
  types.Asset<Material>("Material");
  types.Component<ParticleSystem>("ParticleSystem")
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
  types.Component<SwingMotion>("SwingMotion");
  types.Component<Animator>("Animator")
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
  types.Asset<AudioClip>("AudioClip");
  types.Component<AudioSource>("AudioSource")
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
  types.Component<RectTransform>("RectTransform");
  types.Component<Canvas>("Canvas");
  types.Component<SafeArea>("SafeArea");
  types.Component<LabelLayoutIgnore>("LabelLayoutIgnore");
  types.Component<GreyOut>("GreyOut");
  // The strings are separate from the C++ names: renaming a method leaves the data alone, but
  // changing its string breaks data that uses the old one.
  types.Component<CanvasGroup>("CanvasGroup")
      .Operation("SetAlpha", &CanvasGroup::SetAlpha)
      .Operation("SetInteractable", &CanvasGroup::SetInteractable)
      .Operation("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  types.Component<Image>("Image").Operation("SetFillAmount", &Image::SetFillAmount);
  types.Component<Text>("Text").Operation("SetText", &Text::SetText);
  types.Component<LayoutElement>("LayoutElement");
  types.Component<VerticalLayoutGroup>("VerticalLayoutGroup");
  types.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  // The same method UpgradeArea calls directly to grey its buttons. A new type needs its header
  // included at the top and an entry in this list.
  types.Component<Button>("Button").Operation("SetInteractable", &Button::SetInteractable);
}

}  // namespace platform
