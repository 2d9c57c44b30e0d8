#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Collectables/CollectableBase.h"
#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;

namespace {

/// A collectable that counts its collections.
class CountedCollectable : public CollectableBase {
 public:
  int collections = 0;
  void Collect(Collector* collector) override {
    CollectableBase::Collect(collector);
    ++collections;
  }
};

/// A moving collector and, 3 units ahead of it, a trigger whose child is a coin with the UI effect and a
/// burst effect; a bare trigger and a solid block with a plain collectable further on.
constexpr const char* kObjects = R"(
  {"name": "Collector", "id": "collector", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
      {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "Collector"}]},
  {"name": "Bare", "position": [0, 0, 1.5], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "Coin", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}],
   "children": [{"name": "Face", "components": [{"type": "CollectableBase", "fields": {
       "CollectEffectPrefab": "asset:templates/Burst.json", "uiCollectEffect": true}}]}]},
  {"name": "Block", "position": [0, 0, 6], "components": [{"type": "BoxCollider"}, {"type": "CountedCollectable"}]}
)";

class CollectablesTest : public testing_support::TemplateFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    TemplateFixture::RegisterTypes(types);
    types.Component<CountedCollectable>("CountedCollectable");
  }
  void SetUp() override {
    TemplateFixture::SetUp();
    WriteAsset("templates/Burst.json", R"({"root": {"name": "Burst", "components": [{"type": "ParticleSystem",
        "fields": {"duration": 0.2, "loop": false, "startLifetime": 0.2}}]}})");
    Boot(kObjects);
    collected = EventManager::OnGemCollected().AddListener([this](Vec3 at, std::function<void()> done) {
      positions.push_back(at);
      if (done) done();  // the completion a collectable passes does nothing
    });
  }
  void TearDown() override {
    EventManager::OnGemCollected().RemoveListener(collected);
    TemplateFixture::TearDown();
  }
  /// Moves the collector along z at 5 units a second for `seconds`.
  void Advance(float seconds) {
    engine().Find("Collector")->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    Simulate(seconds);
  }

  ListenerId collected;
  std::vector<Vec3> positions;
};

TEST_F(CollectablesTest, TouchingACollectableOrItsParentCollectsItOnceAndTouchingAnythingElseNothing) {
  Advance(0.4f);  // through the bare trigger, up to 2 units
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 0);

  Advance(0.4f);  // into the coin's trigger
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0], Vec3(0, 0, 3));
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 1);  // the flight, when something flies it, adds the second
  GameObject* burst = engine().Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().Position(), Vec3(0, 0, 3));
  EXPECT_EQ(burst->GetComponent<ParticleSystem>()->StopAction(), ParticleStopAction::Destroy);
  EXPECT_NE(engine().Find("Face"), nullptr);  // the base leaves the collectable where it is

  // Staying inside the trigger collects nothing more; bumping into the solid block collects it, without
  // a coin since it has no UI effect.
  auto* block = engine().Find("Block")->GetComponent<CountedCollectable>();
  Advance(0.8f);
  EXPECT_EQ(block->collections, 1);
  EXPECT_EQ(positions.size(), 1u);
  EXPECT_EQ(Prefs().GetInt("Coin", 0), 1);
  Simulate(1);
  EXPECT_EQ(engine().Find("Burst"), nullptr);  // removed when its particles ended
}

}  // namespace
