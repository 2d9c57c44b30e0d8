#pragma once

namespace platform {

class Engine;
class AudioSystem;
class InputSystem;
class KeyboardSystem;
class PhysicsWorld;
class RenderSystem;
class TweenEngine;
class UiSystem;

/// The engine layer's standard systems, which every engine has; the engine reaches them through
/// these typed pointers rather than by searching its systems.
struct StandardSystems {
  PhysicsWorld* physics = nullptr;
  InputSystem* input = nullptr;
  KeyboardSystem* keyboard = nullptr;
  UiSystem* ui = nullptr;
  RenderSystem* render = nullptr;
  AudioSystem* audio = nullptr;
  TweenEngine* tweens = nullptr;
};

/// Adds the standard systems to a new engine, in the order their hooks must run within each phase,
/// and returns them. The engine's constructor calls it. It is defined at the top of platform/
/// (StandardSystems.cpp), the one file that knows every system, so the engine's own folder includes
/// none of the systems built on it.
StandardSystems InstallStandardSystems(Engine& engine);

}  // namespace platform
