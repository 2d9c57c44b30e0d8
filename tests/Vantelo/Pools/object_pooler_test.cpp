#include <gtest/gtest.h>

#include "Vantelo/Pools/ObjectPoolerSO.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class Token : public Component {};
class TokenPool : public Vantelo::Pools::ObjectPoolerSO<Token> {
 public:
  void SetMaxSize(int n) { _maxSize = n; }
};

class ObjectPoolerTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    types.Component<Token>("Token");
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

}  // namespace
