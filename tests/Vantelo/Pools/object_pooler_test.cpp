#include <gtest/gtest.h>

#include "Vantelo/Pools/ObjectPoolerSO.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class Token : public Component {};
class TokenPool : public Vantelo::Pools::ObjectPoolerSO<Token> {
 public:
  using ObjectPoolerSO::pooledObjectQueue;
  void SetMaxSize(int n) { _maxSize = n; }
};
/// A scene object that refers to a pool, as zones do.
class PoolUser : public Component {
 public:
  Ref<TokenPool> pool;
  template <class V>
  void Fields(V& v) {
    v("pool", pool);
  }
};

class ObjectPoolerTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    types.Component<Token>("Token");
    types.Component<PoolUser>("PoolUser");
    types.Asset<TokenPool>("TokenPool");
  }
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("templates/Token.json", R"({"root": {"name": "Token", "position": [1, 2, 3], "components": [{"type": "Token"}]}})");
    WriteAsset("data/Pool.json", R"({"type": "TokenPool", "fields": {"_maxSize": 2, "_behaviour": "asset:templates/Token.json"}})");
    pool = engine().Assets().LoadAsset<TokenPool>("data/Pool.json");
    ASSERT_NE(pool, nullptr);
  }
  TokenPool* pool = nullptr;
};

TEST_F(ObjectPoolerTest, NewCopiesComeFromTheTemplateInTheActiveScene) {
  Token* t = pool->TakeFromPool();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->gameObject().ActiveInHierarchy());
  EXPECT_EQ(t->transform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(t->gameObject().GetScene(), engine().Scenes().ActiveScene());
  EXPECT_EQ(t->transform().Parent(), nullptr);
}

TEST_F(ObjectPoolerTest, KeepsMaxSizePlusOneAndHandsOutOldestFirst) {
  Token* taken[4];
  for (auto& t : taken) t = pool->TakeFromPool();
  Ref<Token> fourth(taken[3]);
  for (Token* t : taken) pool->PutBackToPool(t);
  EXPECT_EQ(pool->QueuedCount(), 3u);
  EXPECT_FALSE(taken[0]->gameObject().ActiveSelf());
  Step();
  EXPECT_FALSE(fourth);  // over the limit: destroyed at frame end
  EXPECT_EQ(pool->TakeFromPool(), taken[0]);
  EXPECT_EQ(pool->TakeFromPool(), taken[1]);
  EXPECT_TRUE(taken[1]->gameObject().ActiveSelf());
}

TEST_F(ObjectPoolerTest, ClearForgetsCopiesAndSkipsDestroyedOnes) {
  Token* a = pool->TakeFromPool();
  pool->PutBackToPool(a);
  pool->ClearPool();
  Token* b = pool->TakeFromPool();
  EXPECT_NE(b, a);
  EXPECT_FALSE(a->gameObject().ActiveSelf());  // left where it was, inactive

  // A queued copy whose scene went away is never handed out.
  pool->PutBackToPool(b);
  engine().DestroyImmediate(b->gameObject());
  Token* c = pool->TakeFromPool();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->gameObject().ActiveSelf());
}

TEST_F(ObjectPoolerTest, MissingMaxSizeKeepsOneIdleCopy) {
  WriteAsset("data/Small.json", R"({"type": "TokenPool", "fields": {"_behaviour": "asset:templates/Token.json"}})");
  auto* small = engine().Assets().LoadAsset<TokenPool>("data/Small.json");
  Token* a = small->TakeFromPool();
  Token* b = small->TakeFromPool();
  small->PutBackToPool(a);
  small->PutBackToPool(b);
  EXPECT_EQ(small->QueuedCount(), 1u);
}

TEST_F(ObjectPoolerTest, APrewarmedPoolFillsWhenASceneGoesLiveAndPlayMakesNoCopies) {
  WriteAsset("data/Warm.json",
             R"({"type": "TokenPool", "fields": {"_maxSize": 4, "_prewarmCount": 3, "_behaviour": "asset:templates/Token.json"}})");
  // The scene refers to the pool, which loads with it and fills as the scene goes live.
  WriteAsset("build.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
  WriteAsset("scenes/A.json", R"({"objects": [{"name": "User", "components": [{"type": "PoolUser", "fields": {"pool": "asset:data/Warm.json"}}]}]})");
  WriteAsset("scenes/B.json", R"({"objects": []})");
  engine().Scenes().ReadBuildOrder();
  Scene* a = engine().Scenes().Load("A");
  ASSERT_NE(a, nullptr);
  auto* warm = engine().Assets().LoadAsset<TokenPool>("data/Warm.json");
  EXPECT_EQ(warm->QueuedCount(), 3u);
  EXPECT_FALSE(warm->pooledObjectQueue->At(0)->gameObject().ActiveSelf()) << "made inactive, in the queue";
  EXPECT_EQ(warm->pooledObjectQueue->At(0)->gameObject().GetScene(), a);

  const std::size_t objects = engine().ObjectCount();
  Token* first = warm->TakeFromPool();
  warm->TakeFromPool();
  EXPECT_EQ(engine().ObjectCount(), objects) << "taking makes no copy";
  EXPECT_TRUE(first->gameObject().ActiveSelf());

  // Each scene going live tops the idle copies up again; copies gone with their scene count for
  // nothing, and a pool never fills beyond what it keeps.
  engine().DestroyImmediate(warm->pooledObjectQueue->At(0)->gameObject());
  Scene* b = engine().Scenes().Load("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(warm->QueuedCount(), 3u);
  EXPECT_EQ(engine().ObjectCount(), objects + 2);  // three made in place of two taken and one destroyed
  // The new ones belong to the scene whose going live made them, which stays not the active one.
  EXPECT_EQ(warm->pooledObjectQueue->At(2)->gameObject().GetScene(), b);
  EXPECT_EQ(engine().Scenes().ActiveScene(), a);
  engine().Scenes().Unload(*b);
  EXPECT_FALSE(warm->pooledObjectQueue->At(2)) << "gone with it";
  warm->SetMaxSize(1);
  warm->TakeFromPool();
  warm->TakeFromPool();
  ASSERT_NE(engine().Scenes().Load("B"), nullptr);
  EXPECT_EQ(warm->QueuedCount(), 2u) << "_maxSize + 1";
}

}  // namespace
