#include "platform/PlatformTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& types) {
  // The engine layer's own components (physics, rendering, UI) register here as they are added.
  types.Component<Camera>("Camera");
  types.Component<MeshRenderer>("MeshRenderer");
  types.Asset<Material>("Material");
  types.Component<ParticleSystem>("ParticleSystem")
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
  types.Component<Animator>("Animator")
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
  types.Asset<AudioClip>("AudioClip");
  types.Component<AudioSource>("AudioSource")
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace platform
