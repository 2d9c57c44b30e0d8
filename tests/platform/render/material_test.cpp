/*
 * Checks how renderers share a material and when one gets a copy of its own. Two renderers loaded
 * from a scene refer to the same material asset. Asking a renderer for Material() makes its
 * private instance on first use, while SharedMaterial() and RenderedMaterial() only report what is
 * there. Assigning another shared material discards the instance.
 */
#include <gtest/gtest.h>

#include "platform/data/AssetDatabase.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Vectors are looked up by exact name, so this has to match the spelling in the material's data
// below. A name that is not found reads as zero instead of failing.
constexpr const char* kOffset = "_DissolveOffest";

class MaterialTest : public EngineFixture {
 protected:
  // The order counts: the files must exist before the build order is read, and the build order
  // must be read before scene 0 can be loaded by its index.
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("materials/Dissolve.json", R"({"type": "Material", "fields": {
      "shader": "Dissolve", "color": [1, 0, 0, 1],
      "vectors": [{"name": "_DissolveOffest", "value": [0, 0.25, 0, 0]}]}})");
    WriteAsset("materials/SeeThrough.json", R"({"type": "Material", "fields": {"color": [1, 1, 1, 0.3], "transparent": true}})");
    WriteAsset("scenes/Parts.json", R"({"objects": [
      {"name": "Left", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": "asset:materials/Dissolve.json"}}]},
      {"name": "Right", "components": [{"type": "MeshRenderer", "fields": {"material": "asset:materials/Dissolve.json"}}]}]})");
    WriteAsset("build.json", R"({"scenes": ["scenes/Parts.json"]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    left = engine().Find("Left")->GetComponent<MeshRenderer>();
    right = engine().Find("Right")->GetComponent<MeshRenderer>();
    // Loading the same path again gives the very object the scene's renderers hold, which lets the
    // tests compare pointers.
    shared = engine().Assets().LoadAsset<Material>("materials/Dissolve.json");
  }
  MeshRenderer* left = nullptr;
  MeshRenderer* right = nullptr;
  Material* shared = nullptr;
};

TEST_F(MaterialTest, SceneDataNamesMeshesAndSharedMaterials) {
  EXPECT_EQ(left->Mesh(), PrimitiveMesh::Cylinder);
  // The scene data gives this renderer no mesh, so it shows the default.
  EXPECT_EQ(right->Mesh(), PrimitiveMesh::Cube);
  EXPECT_EQ(left->SharedMaterial(), shared);
  EXPECT_EQ(right->SharedMaterial(), shared);
  EXPECT_EQ(shared->Shader(), "Dissolve");
  EXPECT_EQ(shared->GetVector(kOffset), Vec4(0, 0.25f, 0, 0));
  EXPECT_EQ(shared->GetVector("_Missing"), Vec4(0));
}

TEST_F(MaterialTest, AnObjectsOwnInstanceNeverChangesTheSharedMaterial) {
  Material* own = left->Material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(left->Material(), own) << "made once, then kept";
  EXPECT_EQ(own->GetVector(kOffset), Vec4(0, 0.25f, 0, 0)) << "starts as a copy";
  EXPECT_EQ(own->Color(), shared->Color());

  own->SetVector(kOffset, {0, 1, 0, 0});
  own->SetColor({0, 1, 0, 1});
  // This name is missing from the shared material, so the write adds an entry to the copy; a copy
  // that still shared its list would leak it back.
  own->SetVector("_Glow", {1, 1, 1, 1});
  EXPECT_EQ(shared->GetVector(kOffset), Vec4(0, 0.25f, 0, 0));
  EXPECT_EQ(shared->Color(), Vec4(1, 0, 0, 1));
  EXPECT_FALSE(shared->HasVector("_Glow"));

  EXPECT_EQ(left->SharedMaterial(), shared);
  // Once an instance exists it is what gets drawn, although the shared material stays assigned
  // beneath it.
  EXPECT_EQ(left->RenderedMaterial(), own);
  EXPECT_EQ(right->RenderedMaterial(), shared) << "the other renderer still draws the shared one";
  EXPECT_FALSE(right->HasMaterialInstance());
}

TEST_F(MaterialTest, SwappingMaterialsDropsTheInstance) {
  auto* seeThrough = engine().Assets().LoadAsset<Material>("materials/SeeThrough.json");
  // A Ref turns false when its object is destroyed, so the test can ask about the old instance
  // after the swap; a plain pointer would dangle.
  Ref<Material> own = left->Material();
  own->SetVector(kOffset, {0, 9, 0, 0});

  left->SetSharedMaterial(seeThrough);
  EXPECT_FALSE(own) << "the old instance is gone";
  EXPECT_EQ(left->RenderedMaterial(), seeThrough);
  EXPECT_TRUE(left->RenderedMaterial()->Transparent());

  left->SetSharedMaterial(shared);  // put back, as a see-through wall gets its own material again
  EXPECT_EQ(left->RenderedMaterial(), shared);
  // The 9 written earlier went with the old instance. The new one is copied from the shared
  // material, whose offset is still 0.25.
  EXPECT_EQ(left->Material()->GetVector(kOffset), Vec4(0, 0.25f, 0, 0)) << "a fresh copy of the restored material";
}

TEST_F(MaterialTest, ARendererWithoutMaterialGetsADefaultInstance) {
  auto* r = Create("Bare")->AddComponent<MeshRenderer>();
  // This has to come before the call to Material(), which creates the instance; asking what is
  // rendered creates nothing and may return null.
  EXPECT_EQ(r->RenderedMaterial(), nullptr);
  ASSERT_NE(r->Material(), nullptr);
  EXPECT_EQ(r->Material()->Color(), Vec4(1));
}

}  // namespace
