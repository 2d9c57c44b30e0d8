/*
 * Small components that turn an object, log a heading at intervals and load a scene after a delay.
 * The last two start a routine in OnStart, which waits without blocking the frame.
 */
#include "app/demo/DemoComponents.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneManager.h"

namespace demo {

using namespace platform;

void Spinner::OnUpdate() {
  Transform& t = transform();
  // Multiplying on the left turns about the parent's vertical axis, even when the object is
  // tilted. At 90 degrees per second, a 0.5 s frame adds 45.
  t.SetLocalRotation(math::Euler({0, degreesPerSecond * Time::DeltaTime(), 0}) * t.LocalRotation());
}

void Heartbeat::OnStart() { engine().StartRoutine(*this, Beat()); }

Routine Heartbeat::Beat() {
  WaitForSeconds wait(intervalSeconds);
  for (;;) {
    co_await wait;
    // Checked after the wait, so an unset reference cannot make the loop spin.
    if (!watched) continue;
    const Vec3 e = watched->EulerAngles();
    char line[160];
    std::snprintf(line, sizeof line, "demo: t=%.1fs \"%s\" faces %.0f degrees", Time::Now(),
                  watched->gameObject().Name().c_str(), e.y);
    Log::Message(line);
  }
}

void SceneStarter::OnStart() { engine().StartRoutine(*this, LoadAfterDelay()); }

Routine SceneStarter::LoadAfterDelay() {
  co_await WaitForSeconds(delaySeconds);
  auto op = engine().Scenes().LoadAsync(sceneName);
  co_await op;
  Log::Message("demo: scene \"" + sceneName + "\" " + (op->Succeeded() ? "loaded" : "failed to load"));
}

void RegisterDemoTypes(TypeRegistry& types) {
  types.Component<Spinner>("Spinner");
  types.Component<Heartbeat>("Heartbeat");
  types.Component<SceneStarter>("SceneStarter");
}

}  // namespace demo
