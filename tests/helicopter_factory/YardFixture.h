#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

/// A yard (the first level unless told) through the real data files under assets/, opened directly
/// (without the boot scene) and driven through the pointer like a player: a full joystick drag walks
/// the worker 4 units a second (more after engineer upgrades).
class YardFixture : public HelicopterGameFixture {
 protected:
  void OpenLevel(const char* scene = "Level1") {
    ASSERT_NE(engine().Scenes().Load(scene), nullptr);
    pointer = &engine().Input().SetPointerSource(std::make_unique<platform::ProgrammaticPointerSource>());
    worker = engine().Find("Worker");
    ASSERT_NE(worker, nullptr);
    inventory = worker->GetComponent<Vantelo::InventoryManager>();
  }

  /// The worker's speed at full deflection (both axes alike), in units a second.
  float Speed() const {
    return worker->GetComponent<Vantelo::ArcadeIdleMover>()->_movementDataSO->SideMoveSpeed;
  }
  /// Walks in a straight line along world x or z at full speed, then stops.
  void Walk(platform::Vec2 direction, float units) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo(platform::Vec2(640, 200) + direction * 50.0f);
    Simulate(units / Speed() - 1.0f / 60);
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

  /// Presses and releases on the middle of a screen element, as a tap.
  void Tap(const std::string& element) {
    platform::GameObject* o = engine().Find(element);
    ASSERT_NE(o, nullptr) << element;
    const platform::Vec3 at = o->transform().Position();
    pointer->Press({at.x, at.y});
    Step();
    pointer->Release();
    Step();
  }
  platform::GameObject* Thing(const std::string& name) { return engine().Find(name); }
  Vantelo::Pickables::PickableCollectorStockpiler* Stockpiler(const std::string& name) {
    platform::GameObject* o = engine().Find(name);
    return o ? o->GetComponent<Vantelo::Pickables::PickableCollectorStockpiler>() : nullptr;
  }

  // One helicopter's worth of play, the way the built-in walk goes: ten irons, two dropped into each
  // factory on one walk along the row of intakes, two boxes taken from each pick-up, two handed in at
  // each station.

  /// From wherever the worker stands, along the lane south of the factories to the iron pick-up; once
  /// the forklift has set a load down, a full stack.
  void CollectIron() {
    const platform::Vec2 at = Zone("Iron Pick-up");
    WalkTo(at.x, 3, true);
    auto* zone = engine().Find("Iron Pick-up")->GetComponent<platform::BoxCollider>();
    ASSERT_GT(RunUntil([&] { return zone->Enabled(); }, 30), 0) << "a load on the ground";
    WalkTo(at.x, at.y);
    ASSERT_GT(RunUntil([&] { return Carried() == 10; }, 5), 0);
  }
  /// East along the row of intakes, from the pick-up to past the last one: each takes two irons.
  void FeedTheIntakes() {
    const float row = Zone("Green Factory Intake").y;
    WalkTo(Here().x, row);
    WalkTo(9, row);
  }
  /// North up the east side to the row of pick-ups and west along it, standing in each until its
  /// factory has made and handed over what it was given.
  void CollectTheBoxes() {
    const float row = Zone("Green Factory Pick-up").y;
    WalkTo(9, row, true);
    for (const char* colour : {"Blue", "Red", "Pink", "Orange", "Green"}) {
      SCOPED_TRACE(colour);
      auto* factory = Stockpiler(std::string(colour) + " Factory Intake");
      WalkTo(Zone(std::string(colour) + " Factory Pick-up").x, row);
      ASSERT_GT(RunUntil([&] { return factory->UnmodifiedCount() == 0 && factory->SpawnedCount() == 0; }, 8),
                0);
    }
  }
  /// North into the stations and along them, west to east, standing in each until the board has all
  /// that colour's boxes.
  void DeliverTheBoxes() {
    auto* board = engine().FindObjectOfType<StockUIHelicopter>();
    const float row = Zone("Green Station").y;
    for (auto [colour, type] : {std::pair{"Green", BoxTypes::Green}, std::pair{"Orange", BoxTypes::Orange},
                                std::pair{"Pink", BoxTypes::Pink}, std::pair{"Red", BoxTypes::Red},
                                std::pair{"Blue", BoxTypes::Blue}}) {
      SCOPED_TRACE(colour);
      WalkTo(Zone(std::string(colour) + " Station").x, row, true);
      ASSERT_GT(RunUntil([&, type = type] { return board->Count(type) == 2; }, 5), 0);
    }
  }
  /// All of the above, from the worker's start.
  void BuildAHelicopter() {
    CollectIron();
    FeedTheIntakes();
    CollectTheBoxes();
    DeliverTheBoxes();
  }

  platform::ProgrammaticPointerSource* pointer = nullptr;
  platform::GameObject* worker = nullptr;
  Vantelo::InventoryManager* inventory = nullptr;
};
