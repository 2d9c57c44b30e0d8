#include "platform/engine/StandardSystems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

StandardSystems InstallStandardSystems(Engine& engine) {
  // One line per system; the order is the order of their hooks within a phase.
  StandardSystems s;
  s.physics = &engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
  s.input = &engine.AddSystem(std::make_unique<InputSystem>(engine));
  s.keyboard = &engine.AddSystem(std::make_unique<KeyboardSystem>());
  s.ui = &engine.AddSystem(std::make_unique<UiSystem>(engine));  // after input: buttons read this frame's pointer
  s.render = &engine.AddSystem(std::make_unique<RenderSystem>());
  s.audio = &engine.AddSystem(std::make_unique<AudioSystem>(engine));
  s.tweens = &engine.AddSystem(std::make_unique<TweenEngine>());
  return s;
}

}  // namespace platform
