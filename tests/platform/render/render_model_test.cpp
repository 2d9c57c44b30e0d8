/*
 * Checks the data a renderer draws from, without drawing: the choice of main light, the world
 * bounds of the primitive meshes, the files sprite names stand for, and what a copied material
 * takes along. The tests do not depend on one another.
 */
#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

using RenderModelTest = EngineFixture;

TEST_F(RenderModelTest, TheMainLightIsTheFirstEnabledOneAndShinesAlongItsForwardAxis) {
  RenderSystem* render = &engine().Rendering();
  EXPECT_EQ(render->MainLight(), nullptr);
  GameObject* sun = Create("Sun");
  // Unrotated, forward is +z; 90 degrees about x turns it to -y. TowardsLight() is the opposite
  // direction, hence (0, 1, 0) below.
  sun->transform().SetRotation(math::Euler({90, 0, 0}));  // straight down
  Light* first = sun->AddComponent<Light>();
  Light* second = Create("Lamp")->AddComponent<Light>();
  EXPECT_EQ(render->MainLight(), first);
  EXPECT_LT(glm::length(first->TowardsLight() - Vec3(0, 1, 0)), 1e-5f);
  first->SetIntensity(0.5f);
  EXPECT_LT(glm::length(first->Radiance() - Vec3(Light::kDefaultColor) * 0.5f), 1e-6f);
  first->SetEnabled(false);
  EXPECT_EQ(render->MainLight(), second);
  // The object is deactivated before its light is enabled again, so the light's own flag is on and
  // the inactive object alone keeps it from being chosen.
  sun->SetActive(false);
  first->SetEnabled(true);
  EXPECT_EQ(render->MainLight(), second) << "an inactive object's light does not shine";
}

TEST_F(RenderModelTest, WorldBoundsHoldEachMeshAsItsTransformPlacesIt) {
  // The expected corners show each mesh's own size. The cylinder is 2 high and 1 across, so turned
  // on its side it reaches from -1 to 1 along x. The dome stands on its origin and is half a unit
  // high: scaled by 2 at y = 1 it spans 1 to 2. A unit cube turned 45 degrees reaches 0.5 * 1.4142
  // = 0.7071 along x and z.
  const struct {
    PrimitiveMesh mesh;
    Vec3 position, euler, scale;
    Vec3 lo, hi;
  } cases[] = {
      {PrimitiveMesh::Cube, {1, 2, 3}, {0, 0, 0}, {2, 2, 2}, {0, 1, 2}, {2, 3, 4}},
      {PrimitiveMesh::Cylinder, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},  // lying on its side
      {PrimitiveMesh::Dome, {0, 1, 0}, {0, 0, 0}, {2, 2, 2}, {-1, 1, -1}, {1, 2, 1}},
      {PrimitiveMesh::Quad, {0, 0, 0}, {90, 0, 0}, {2, 2, 1}, {-1, 0, -1}, {1, 0, 1}},  // a floor marking
      {PrimitiveMesh::Cube, {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {-0.7071f, -0.5f, -0.7071f}, {0.7071f, 0.5f, 0.7071f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.mesh)));
    GameObject* o = Create("Part");
    o->transform().SetPosition(c.position);
    o->transform().SetRotation(math::Euler(c.euler));
    o->transform().SetLocalScale(c.scale);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(c.mesh);
    const Bounds b = r->WorldBounds();
    EXPECT_LT(glm::length(b.Min() - c.lo), 1e-4f);
    EXPECT_LT(glm::length(b.Max() - c.hi), 1e-4f);
  }
  // Having no mesh is a valid state and gives an empty box.
  EXPECT_EQ(MeshRenderer::LocalBounds(PrimitiveMesh::None).size, Vec3(0));
}

TEST(SpriteFileTest, ANameIsAPictureInTheSpritesFolderAndCannotLeaveIt) {
  const std::filesystem::path assets = "/game/assets";
  EXPECT_EQ(SpriteFile(assets, "icons/coin"), assets / "sprites" / "icons/coin.png");
  EXPECT_EQ(SpriteFile(assets, "ui_joystick-Ring2"), assets / "sprites" / "ui_joystick-Ring2.png");
  // Refused are an empty name, a leading or trailing slash, an empty folder name, a space and
  // names with a dot. Refusing dots shuts out "..", and also an extension, which is added by the
  // function itself.
  for (const char* bad : {"", "/etc/passwd", "../secret", "icons/../../x", "icons//coin", "icons/", "coin.png", "a b", "./coin"})
    EXPECT_FALSE(SpriteFile(assets, bad)) << '"' << bad << '"';
}

TEST_F(RenderModelTest, AMaterialInstanceCopiesTheTextureAndItsTiling) {
  Material shared;
  shared.SetTexture("surfaces/tiles");
  // The two factors differ, so a copy that swapped them or kept the default would fail.
  shared.SetTiling({10, 4});
  Material copy;
  copy.CopyFrom(shared);
  EXPECT_EQ(copy.Texture(), "surfaces/tiles");
  EXPECT_EQ(copy.Tiling(), Vec2(10, 4));
}

}  // namespace
