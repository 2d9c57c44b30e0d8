#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Vantelo/InventoryManager.h"
#include "app/Game.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

/// The first level through the real data files under assets/, opened directly (without the boot scene)
/// and driven through the pointer like a player: a full joystick drag walks the worker 4 units a second.
class YardFixture : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override { app::RegisterAllTypes(types); }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }

  void OpenLevel() {
    ASSERT_NE(engine().Scenes().Load("Level1"), nullptr);
    pointer = &engine().Input().SetPointerSource(std::make_unique<platform::ProgrammaticPointerSource>());
    worker = engine().Find("Worker");
    ASSERT_NE(worker, nullptr);
    inventory = worker->GetComponent<Vantelo::InventoryManager>();
  }

  /// Walks in a straight line along world x or z at full speed, then stops.
  void Walk(platform::Vec2 direction, float units) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo(platform::Vec2(640, 200) + direction * 50.0f);
    Simulate(units / 4.0f - 1.0f / 60);
    pointer->Release();
    Step();
  }
  /// Walks to (x, z): along x first, then along z, or the other way round.
  void WalkTo(float x, float z, bool zFirst = false) {
    auto alongX = [&] {
      const float from = Here().x;
      if (std::abs(x - from) > 0.05f) Walk({x > from ? 1.0f : -1.0f, 0}, std::abs(x - from));
    };
    auto alongZ = [&] {
      const float from = Here().z;
      if (std::abs(z - from) > 0.05f) Walk({0, z > from ? 1.0f : -1.0f}, std::abs(z - from));
    };
    if (zFirst) {
      alongZ();
      alongX();
    } else {
      alongX();
      alongZ();
    }
  }
  /// The middle of a named zone, on the ground.
  platform::Vec2 Zone(const std::string& name) {
    platform::GameObject* o = engine().Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {0, 0};
    const platform::Vec3 p = o->transform().Position();
    return {p.x, p.z};
  }
  platform::Vec3 Here() const { return worker->transform().Position(); }
  int Carried() const { return inventory->Visible().Count() + inventory->Invisible().Count(); }
  /// Steps until `done` holds; the simulated time then, or -1 after `seconds`.
  double RunUntil(const std::function<bool()>& done, float seconds = 20) {
    for (int f = 0; f * kFrame < seconds; ++f) {
      if (done()) return engine().Now();
      Step();
    }
    return done() ? engine().Now() : -1;
  }

  platform::ProgrammaticPointerSource* pointer = nullptr;
  platform::GameObject* worker = nullptr;
  Vantelo::InventoryManager* inventory = nullptr;
};
