#include "tests/app/window/ScreenshotFixture.h"

using namespace platform;
using namespace screenshot_test;


namespace {

TEST_F(YardScreenshotTest, TheWorkerTheStationsTheGroundAndTheJoystickAreWhereTheModelPutsThem) {
  Shoot("Level1", 90, AssetsDir() / "input/walk_to_collector.txt");
  if (IsSkipped() || HasFatalFailure()) return;
  ExpectTheYardAsModelled();
}

TEST_F(YardScreenshotTest, TheBootShowsTheLoadingViewInsteadOfABlackScreen) {
  // A few frames into the boot scene: no camera is live yet.
  Shoot("", 5);
  if (IsSkipped() || HasFatalFailure()) return;
  const Vec3 top = picture.Mean({640, 700}, 2), bottom = picture.Mean({640, 20}, 2);
  EXPECT_GT(top.z, 0.6f) << Describe(top);
  EXPECT_GT(bottom.z, 0.6f) << Describe(bottom);
  EXPECT_FALSE(Near(top, bottom, 0.05f)) << "a gradient, not a flat fill";
  // The title's white letters across the middle, and the bar's light below them.
  int white = 0, light = 0;
  for (int y = 360; y < 480; ++y)
    for (int x = 200; x < 1080; x += 2) white += glm::all(glm::greaterThan(picture.At({x, y}), Vec3(0.95f)));
  for (int y = 290; y < 320; ++y)
    for (int x = 400; x < 880; ++x) light += picture.At({x, y}).x > 0.9f && picture.At({x, y}).z < 0.4f;
  EXPECT_GT(white, 1500);
  EXPECT_GT(light, 50);
}

class ShowcaseScreenshotTest : public ScreenshotTest {
 protected:
  fs::path AssetsDir() override { return fs::path(HF_SOURCE_DIR) / "tests/app/window/data"; }
};

TEST_F(ShowcaseScreenshotTest, MaterialsParticlesLabelsAndTheScreenUiDrawAsTheModelSays) {
  Shoot("Showcase", 60, AssetsDir() / "input/press_button.txt");
  if (IsSkipped() || HasFatalFailure()) return;

  auto colorOf = [&](const char* name) {
    return engine().Find(name)->GetComponent<MeshRenderer>()->RenderedMaterial()->Color();
  };
  const Vec4 pillar = colorOf("Pillar"), glass = colorOf("Glass"), backdrop = colorOf("Backdrop");
  const Vec3 blended = Vec3(glass) * glass.w + Vec3(backdrop) * (1 - glass.w);
  const UiDrawItem& faded = Drawn("FadedWhite");
  const UiDrawItem& button = Drawn("Button");
  const struct {
    const char* what;
    Vec2 at;
    Vec3 color;
  } cases[] = {
      // "_DissolveOffest" y = 0 cuts the pillar at its middle: the lower half shows, the upper does not.
      {"pillar below the cut", OnScreen({-3, 0.75f, -0.5f}), Vec3(pillar)},
      {"pillar above the cut", OnScreen({-3, 2.25f, -0.5f}), background},
      {"see-through red over white", OnScreen({0, 1, -0.1f}), blended},
      {"horizontal fill, first half", InRect(Drawn("FillHorizontal"), 0.25f, 0.5f), {0, 1, 0}},
      {"horizontal fill, second half", InRect(Drawn("FillHorizontal"), 0.75f, 0.5f), background},
      {"vertical fill, bottom", InRect(Drawn("FillVertical"), 0.5f, 0.25f), {0, 0, 1}},
      {"vertical fill, top", InRect(Drawn("FillVertical"), 0.5f, 0.75f), background},
      {"radial quarter, top right", InRect(Drawn("FillRadial"), 0.75f, 0.75f), {1, 1, 0}},
      {"radial quarter, top left", InRect(Drawn("FillRadial"), 0.25f, 0.75f), background},
      {"radial quarter, bottom right", InRect(Drawn("FillRadial"), 0.75f, 0.25f), background},
      {"radial quarter, bottom left", InRect(Drawn("FillRadial"), 0.25f, 0.25f), background},
      {"white at half opacity over black", InRect(faded, 0.5f, 0.5f), Vec3(faded.color) * faded.color.w},
      // The button's face, its sprite tinted by its colour, darker while the pointer holds it.
      {"button held down", InRect(button, 0.5f, 0.5f), Vec3(Sprite("ui/button").At(0.5f, 0.5f)) * Vec3(button.color) * 0.78f},
  };
  for (const auto& c : cases) {
    const Vec3 seen = picture.Mean(c.at, 1);
    EXPECT_TRUE(Near(seen, c.color, 0.03f)) << c.what << ": " << Describe(seen) << ", expected " << Describe(c.color);
  }

  // Directional light: the ball's side towards the light is brighter than the side away from it.
  const Vec3 ball = engine().Find("Ball")->transform().Position();
  const Vec3 towards = picture.Mean(OnScreen(ball + gl::TowardsLight() * 0.35f), 1);
  const Vec3 away = picture.Mean(OnScreen(ball - gl::TowardsLight() * 0.35f), 1);
  EXPECT_GT(towards.x, away.x + 0.2f) << Describe(towards) << " vs " << Describe(away);

  // Texts: ink (bright pixels on the black panels) sits in the rectangle as the alignment says.
  auto ink = [&](const UiDrawItem& item, float& left, float& right, float& bottom, float& top) {
    int n = 0;
    left = bottom = 1e9f;
    right = top = -1e9f;
    for (float y = item.corners[0].y; y < item.corners[1].y; ++y)
      for (float x = item.corners[0].x; x < item.corners[3].x; ++x)
        if (picture.At({x, y}).x > 0.5f) {
          ++n;
          left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
        }
    return n;
  };
  float l, r, b, t;
  const UiDrawItem& title = Drawn("Title");
  EXPECT_GT(ink(title, l, r, b, t), 400);
  const Vec2 centre = InRect(title, 0.5f, 0.5f);
  EXPECT_NEAR((l + r) / 2, centre.x, 4) << "centred text";
  EXPECT_NEAR((b + t) / 2, centre.y, 8) << "centred text";
  const UiDrawItem& left = Drawn("LeftText");
  EXPECT_GT(ink(left, l, r, b, t), 200);
  EXPECT_GE(l, left.corners[0].x);
  EXPECT_LT(l, left.corners[0].x + 8) << "left-aligned text";

  // The world label's canvas is turned edge-on to the camera; drawn facing the camera it still reads.
  const Vec2 label = OnScreen(engine().Find("Label")->transform().Position());
  int labelInk = 0;
  for (int y = -15; y <= 15; ++y)
    for (int x = -70; x <= 70; ++x) labelInk += picture.At(label + Vec2(x, y)).x > 0.7f;
  EXPECT_GT(labelInk, 60);

  // Particles rise from the emitter: bright dots in the column above it, none below.
  const Vec3 emitter = engine().Find("Sparks")->transform().Position();
  auto brightDots = [&](float fromY, float toY) {
    int n = 0;
    const Vec2 lo = OnScreen(emitter + Vec3(-0.8f, fromY, 0)), hi = OnScreen(emitter + Vec3(0.8f, toY, 0));
    for (float y = lo.y; y < hi.y; ++y)
      for (float x = lo.x; x < hi.x; ++x) n += glm::all(glm::greaterThan(picture.At({x, y}), Vec3(0.6f)));
    return n;
  };
  EXPECT_GT(brightDots(0, 3), 150);
  EXPECT_EQ(brightDots(-2, -0.3f), 0);
}

TEST_F(ShowcaseScreenshotTest, LightSkyMeshesSpritesOutlinesAndFlatCanvasesDrawAsTheModelSays) {
  Shoot("Looks", 10);
  if (IsSkipped() || HasFatalFailure()) return;

  // The sky: at each pixel where nothing is drawn, the horizon's colour blended towards the zenith's
  // by how far up the view looks there.
  auto sky = [&](Vec2 p) {
    const float up = std::clamp(camera->ScreenPointToRay(p).direction.y, 0.0f, 1.0f);
    return glm::mix(background, Vec3(camera->SkyColor()), std::sqrt(up));
  };
  for (Vec2 p : {Vec2(40, 700), Vec2(1240, 690), Vec2(640, 705)})
    EXPECT_TRUE(Near(picture.Mean(p, 1), sky(p), 0.03f)) << Describe(picture.Mean(p, 1)) << ", expected " << Describe(sky(p));
  EXPECT_FALSE(Near(sky({640, 700}), sky({640, 450}), 0.05f)) << "the scene must show a gradient";
  EXPECT_TRUE(Near(picture.Mean({640, 450}, 1), sky({640, 450}), 0.03f));

  // The scene's light, not the default sun: the ball is brighter on the side towards it, and the
  // light's orange colours it.
  const Vec3 ball = engine().Find("Ball")->transform().Position();
  const Vec3 towardsLight = gl::TowardsLight();
  ASSERT_GT(glm::length(towardsLight - gl::SunDirection()), 0.5f) << "the scene's light must differ from the default";
  const Vec3 towards = picture.Mean(OnScreen(ball + towardsLight * 0.4f), 1);
  const Vec3 away = picture.Mean(OnScreen(ball - towardsLight * 0.4f), 1);
  EXPECT_GT(towards.x, away.x + 0.3f) << Describe(towards) << " vs " << Describe(away);
  EXPECT_GT(towards.x, towards.z + 0.3f) << "orange light: " << Describe(towards);

  // The new meshes in unlit colours: each shows its colour inside its documented size, and beside it
  // the sky (or the ground) again.
  const struct {
    const char* name;
    Vec3 inside, outside;  // object-space points
  } meshes[] = {
      {"Cone", {0, -0.6f, 0}, {0.45f, 0.8f, 0}},       {"RoundedCube", {0.3f, 0.3f, -0.5f}, {0.62f, 0, 0}},
      {"Torus", {0.4f, 0, 0}, {0, 0, 0}},              {"Dome", {0, 0.2f, 0}, {0, -0.2f, 0}},
      {"Disc", {0.2f, 0, 0.2f}, {0.62f, 0, 0}},
  };
  for (const auto& m : meshes) {
    GameObject* o = engine().Find(m.name);
    ASSERT_NE(o, nullptr) << m.name;
    const Vec3 colour = Vec3(o->GetComponent<MeshRenderer>()->RenderedMaterial()->Color());
    const Vec3 seen = picture.Mean(OnScreen(o->transform().TransformPoint(m.inside)), 1);
    EXPECT_TRUE(Near(seen, colour, 0.03f)) << m.name << ": " << Describe(seen) << ", expected " << Describe(colour);
    const Vec2 beside = OnScreen(o->transform().TransformPoint(m.outside));
    EXPECT_FALSE(Near(picture.Mean(beside, 1), colour, 0.1f)) << m.name << " reaches beyond its size";
  }

  // Sprites upright and unmirrored: red top left, green top right, blue bottom left, white bottom
  // right, on a screen image, on a textured quad in the world, and cut by a radial fill.
  const struct {
    float u, v;
    Vec3 colour;
  } quadrants[] = {{0.25f, 0.75f, {1, 0, 0}}, {0.75f, 0.75f, {0, 1, 0}}, {0.25f, 0.25f, {0, 0, 1}}, {0.75f, 0.25f, {1, 1, 1}}};
  const UiDrawItem& sprite = Drawn("SpriteImage");
  const Transform& quad = engine().Find("SpriteQuad")->transform();
  const UiDrawItem& radial = Drawn("SpriteRadial");
  for (const auto& q : quadrants) {
    const Vec3 onImage = picture.Mean(InRect(sprite, q.u, q.v), 1);
    EXPECT_TRUE(Near(onImage, q.colour, 0.03f)) << "image at " << q.u << ", " << q.v << ": " << Describe(onImage);
    const Vec3 onQuad = picture.Mean(OnScreen(quad.TransformPoint({q.u - 0.5f, q.v - 0.5f, 0})), 1);
    EXPECT_TRUE(Near(onQuad, q.colour, 0.03f)) << "quad at " << q.u << ", " << q.v << ": " << Describe(onQuad);
    // A quarter, clockwise from the top: only the top right shows, over the black panel.
    const Vec3 onRadial = picture.Mean(InRect(radial, q.u, q.v), 1);
    const Vec3 expected = q.u > 0.5f && q.v > 0.5f ? q.colour : Vec3(0);
    EXPECT_TRUE(Near(onRadial, expected, 0.03f)) << "radial at " << q.u << ", " << q.v << ": " << Describe(onRadial);
  }

  // An outlined text: its white letters and their red outline both show on the black panel.
  const UiDrawItem& outlined = Drawn("Outlined");
  int white = 0, red = 0;
  for (float y = outlined.corners[0].y; y < outlined.corners[1].y; ++y)
    for (float x = outlined.corners[0].x; x < outlined.corners[3].x; ++x) {
      const Vec3 c = picture.At({x, y});
      white += Near(c, {1, 1, 1}, 0.1f);
      red += Near(c, {1, 0, 0}, 0.1f);
    }
  EXPECT_GT(white, 300);
  EXPECT_GT(red, 300);

  // A world canvas that does not face the camera lies in its own plane, turned nearly edge-on: at its
  // centre its colour, where its edge would be if it faced the camera the sky.
  const UiDrawItem& flat = Drawn("FlatImage");
  const Vec3 flatCentre = (flat.corners[0] + flat.corners[2]) * 0.5f;
  EXPECT_TRUE(Near(picture.Mean(OnScreen(flatCentre), 1), Vec3(flat.color), 0.03f)) << Describe(picture.Mean(OnScreen(flatCentre), 1));
  const float halfWidth = glm::length(flat.corners[3] - flat.corners[0]) / 2;
  const Vec2 facingEdge = OnScreen(flatCentre + camera->transform().Right() * (halfWidth * 0.9f));
  EXPECT_TRUE(Near(picture.Mean(facingEdge, 1), sky(facingEdge), 0.05f)) << Describe(picture.Mean(facingEdge, 1));
}

}  // namespace
