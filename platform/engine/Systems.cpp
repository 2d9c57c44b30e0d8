#include "platform/engine/Systems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void InstallStandardSystems(Engine& engine) {
  // One line per system; the order is the order of their hooks within a phase.
  engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
  engine.AddSystem(std::make_unique<InputSystem>(engine));
  engine.AddSystem(std::make_unique<KeyboardSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());  // after input: buttons read this frame's pointer
  engine.AddSystem(std::make_unique<RenderSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>(engine));
  engine.AddSystem(std::make_unique<TweenEngine>());
}

}  // namespace platform
