#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Pooling/IPoolable.h"
#include "Base/Scripts/Systems/Pooling/PoolObject.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "platform/data/TypeRegistry.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

Recorder* g_rec = nullptr;

/// On the pooled template: records when its clone is handed out and returned.
class Token : public Component, public IPoolable {
 public:
  void Initilize() override { g_rec->Add("init " + gameObject().Name()); }
  void Dispose() override { g_rec->Add("dispose " + gameObject().Name()); }
};

/// A boot scene with a pool of "Token" (a template with a Token, at scale 2) whose kinds are set per test.
class PoolingSystemTest : public testing_support::TemplateFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    TemplateFixture::RegisterTypes(types);
    types.Component<Token>("Token");
  }
  void SetUp() override {
    TemplateFixture::SetUp();
    g_rec = &rec;
    WriteAsset("templates/Token.json", R"({"root": {"name": "Token", "scale": [2, 2, 2], "components": [{"type": "Token"}]}})");
  }
  void TearDown() override {
    TemplateFixture::TearDown();
    g_rec = nullptr;
  }
  /// Boots with a pool whose kinds are `kinds` (JSON list) and lets it start.
  void BootPool(const std::string& kinds) {
    Boot(R"({"name": "Pool", "position": [0, -10, 0], "components": [{"type": "PoolingSystem", "fields": {"SourceObjects": )" +
         kinds + "}}]}");
    pool = PoolingSystem::Instance();
    ASSERT_NE(pool, nullptr);
    Step();
  }
  static std::string Kind(const std::string& id, int min, bool grow) {
    return R"({"ID": ")" + id + R"(", "SourcePrefab": "asset:templates/Token.json", "MinNumberOfObject": )" +
           std::to_string(min) + R"(, "AllowGrow": )" + (grow ? "true" : "false") + "}";
  }
  int FreeClones(const std::string& id) {
    int n = 0;
    for (const auto& clone : pool->Kind(id)->clones) n += clone && !clone->ActiveInHierarchy();
    return n;
  }

  PoolingSystem* pool = nullptr;
  Recorder rec;
};

TEST_F(PoolingSystemTest, KindsArePrewarmedAndGrowOnlyWhenAllowed) {
  BootPool("[" + Kind("Grows", 0, true) + ", " + Kind("Fixed", 3, false) + "]");
  EXPECT_EQ(pool->Kind("Grows")->clones.size(), 10u);  // DefaultCount for 0
  EXPECT_EQ(FreeClones("Grows"), 10);
  EXPECT_EQ(FreeClones("Fixed"), 3);
  for (const auto& clone : pool->Kind("Grows")->clones) EXPECT_EQ(clone->transform().Parent(), &pool->transform());

  for (int i = 0; i < 10; ++i) ASSERT_NE(pool->InstantiateAPS("Grows"), nullptr);
  GameObject* grown = pool->InstantiateAPS("Grows", Vec3(1, 2, 3));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(pool->Kind("Grows")->clones.size(), 11u);
  EXPECT_EQ(grown->transform().Position(), Vec3(1, 2, 3));
  EXPECT_NE(grown->GetComponent<PoolObject>(), nullptr);

  for (int i = 0; i < 3; ++i) ASSERT_NE(pool->InstantiateAPS("Fixed"), nullptr);
  EXPECT_EQ(pool->InstantiateAPS("Fixed", Vec3(5), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(pool->Kind("Fixed")->clones.size(), 3u);
}

TEST_F(PoolingSystemTest, UnknownKindsAndTemplatesGiveNothingAndTouchNothing) {
  BootPool("[" + Kind("Token", 2, true) + R"(, {"ID": "Empty", "MinNumberOfObject": 2})" + "]");
  EXPECT_EQ(log().Count(LogLevel::Error), 1);  // the kind without a template, said once at start
  EXPECT_TRUE(pool->Kind("Empty")->clones.empty());
  EXPECT_EQ(pool->InstantiateAPS("Empty"), nullptr);
  EXPECT_EQ(pool->InstantiateAPS("token"), nullptr);
  EXPECT_EQ(pool->InstantiateAPS("Missing", Vec3(1)), nullptr);
  GameObject* stranger = Create("Stranger");
  EXPECT_EQ(pool->InstantiateAPS(stranger), nullptr);
  EXPECT_EQ(pool->InstantiateAPS(static_cast<const GameObject*>(nullptr), Vec3(1)), nullptr);
  pool->DestroyAPS(nullptr);
  EXPECT_EQ(FreeClones("Token"), 2);
  EXPECT_TRUE(rec.Events().empty());
}

TEST_F(PoolingSystemTest, ByIdentifierTellsTheCloneEachTimeByTemplateNever) {
  // A second kind of the same identifier and template, tried after the first, which may not grow.
  BootPool("[" + Kind("Token", 1, false) + ", " + Kind("Token", 1, true) + "]");
  GameObject* first = pool->InstantiateAPS("Token");
  GameObject* second = pool->InstantiateAPS("Token");  // from the second kind
  pool->InstantiateAPS("Token");                       // the second kind grows
  EXPECT_EQ(pool->SourceObjects[0].clones.size(), 1u);
  EXPECT_EQ(pool->SourceObjects[1].clones.size(), 2u);
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"init Token", "init Token", "init Token"}));
  pool->DestroyAPS(first);
  pool->DestroyAPS(second);
  EXPECT_EQ(rec.Events().back(), "dispose Token");

  // By template the kinds are matched by their template, the earlier kind first.
  rec.Clear();
  const GameObject* prefab = pool->SourceObjects[1].SourcePrefab.Get();
  EXPECT_EQ(pool->InstantiateAPS(prefab), first);
  EXPECT_EQ(pool->InstantiateAPS(prefab), second);
  pool->InstantiateAPS(prefab);  // grows, and a clone grown so gets no return component
  EXPECT_EQ(pool->SourceObjects[1].clones.size(), 3u);
  EXPECT_EQ(pool->SourceObjects[1].clones.back()->GetComponent<PoolObject>(), nullptr);
  EXPECT_TRUE(rec.Events().empty());
}

TEST_F(PoolingSystemTest, ACloneUnderAnInactiveParentCountsAsFree) {
  BootPool("[" + Kind("Token", 1, false) + "]");
  GameObject* clone = pool->InstantiateAPS("Token");
  GameObject* holder = Create("Holder");
  clone->transform().SetParent(&holder->transform());
  EXPECT_EQ(pool->InstantiateAPS("Token"), nullptr);
  holder->SetActive(false);
  EXPECT_EQ(pool->InstantiateAPS("Token"), clone);
}

TEST_F(PoolingSystemTest, AReturnedCloneIsPlacedAtThePoolWithItsFirstScaleAndAReturnLaterHappensRegardless) {
  BootPool("[" + Kind("Token", 1, false) + "]");
  GameObject* clone = pool->InstantiateAPS("Token", Vec3(4, 0, 0));
  GameObject* holder = Create("Holder");
  holder->transform().SetLocalScale(Vec3(3));
  clone->transform().SetParent(&holder->transform());
  clone->transform().SetLocalScale(Vec3(0.5f));
  pool->DestroyAPS(clone);
  EXPECT_FALSE(clone->ActiveSelf());
  EXPECT_EQ(clone->transform().Parent(), &pool->transform());
  EXPECT_EQ(clone->transform().Position(), Vec3(0, -10, 0));
  // Its recorded 2, not 6: restored before the re-parenting, the holder's 3 would stay in it, and grow
  // it with every trip through a scaled parent.
  EXPECT_EQ(clone->transform().LossyScale(), Vec3(2));
  pool->DestroyAPS(clone);  // again: only the reset
  EXPECT_EQ(clone->transform().LossyScale(), Vec3(2));

  // Returned after 2 s even though it was returned and handed out again meanwhile.
  pool->InstantiateAPS("Token");
  pool->DestroyAPS(clone, 2);
  Simulate(1);
  pool->DestroyAPS(clone);
  pool->InstantiateAPS("Token");
  Simulate(0.9f);
  EXPECT_TRUE(clone->ActiveSelf());
  Simulate(0.2f);
  EXPECT_FALSE(clone->ActiveSelf());
}

TEST_F(PoolingSystemTest, AudioSourcesAreMadeInAdvanceAndOneMoreWhenAllPlay) {
  WriteAsset("data/Beep.json", R"({"type": "AudioClip", "fields": {"file": "beep.wav", "length": 5}})");
  BootPool("[]");
  ASSERT_EQ(pool->pooledAudioSources.size(), 20u);
  Transform* holder = pool->transform().FindChild("AudioHolder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->ChildCount(), 20);
  auto* clip = engine().Assets().LoadAsset<AudioClip>("data/Beep.json");
  for (int i = 0; i < 20; ++i) {
    AudioSource* source = pool->GetAudioSource();
    EXPECT_EQ(source, pool->pooledAudioSources[i].Get());
    EXPECT_FALSE(source->PlayOnAwake() || source->Loop());
    source->SetClip(clip);
    source->Play();
  }
  AudioSource* extra = pool->GetAudioSource();
  EXPECT_EQ(pool->pooledAudioSources.size(), 21u);
  EXPECT_EQ(extra->gameObject().Name(), "PooledSource");
  EXPECT_EQ(extra->transform().Parent(), holder);
  pool->InitilizePool();  // a further set
  EXPECT_EQ(pool->pooledAudioSources.size(), 41u);
}

TEST_F(PoolingSystemTest, PooledClonesComeBackAtLevelEndAndAreFreeWhenTheNextSceneStartsLoading) {
  BootPool("[" + Kind("Token", 2, false) + "]");
  LoadAndWait(&LevelManager::LoadLastLevel);
  GameObject* clone = pool->InstantiateAPS("Token");
  clone->transform().SetParent(&engine().Find("In LevelA")->transform());
  Step();  // the clone's return component starts

  levels->StartLevel();
  bool freeWhenLoadingStarted = false;
  scenes->OnSceneStartedLoading.AddListener([&] { freeWhenLoadingStarted = !clone->ActiveSelf(); });
  levels->LoadNextLevel();
  // The level finished: back under the pool, still in use, so that the level's unload spares it.
  EXPECT_EQ(clone->transform().Parent(), &pool->transform());
  EXPECT_TRUE(clone->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return !scenes->loadingInProgress(); }));
  EXPECT_TRUE(freeWhenLoadingStarted);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelB"}));
  EXPECT_EQ(FreeClones("Token"), 2);
}

TEST_F(PoolingSystemTest, WithoutAManagersObjectAReturnedCloneKeepsItsScale) {
  BootPool("[" + Kind("Token", 2, false) + "]");
  engine().DestroyImmediate(*engine().Find("Managers")->GetComponent<Managers>());
  GameObject* kept = pool->InstantiateAPS("Token");
  GameObject* brief = pool->InstantiateAPS("Token");
  pool->DestroyAPS(brief);  // handed out and returned within one frame, before its return component started
  EXPECT_EQ(brief->transform().LocalScale(), Vec3(2));
  Step();
  pool->DestroyAPS(kept);  // returned by code: it hears no scene events
  EXPECT_EQ(kept->transform().LocalScale(), Vec3(2));
}

}  // namespace
