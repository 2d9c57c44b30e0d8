/*
 * Builds the message from ordinary scene objects: a canvas root with a shade and a text as its
 * children. The new scene is active only while they are created, then the former one takes over
 * again.
 */
#include "app/ErrorScreen.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace app {

using namespace platform;

namespace {
/// Stretches an element over its parent, less `inset` pixels on every side.
void Stretch(GameObject& object, float inset) {
  RectTransform& rect = RectTransform::Of(object);
  rect.SetAnchors({0, 0}, {1, 1});
  // With anchors on the parent's corners, the size is relative to the parent's: an inset of 48
  // gives -96, so a parent 800 wide leaves 704.
  rect.SetSizeDelta({-2 * inset, -2 * inset});
  rect.SetAnchoredPosition({0, 0});
}
}  // namespace

void ShowErrorScreen(Engine& engine, const std::string& message, const std::string& headline) {
  Scene& scene = engine.Scenes().CreateScene("Error");
  Scene* active = engine.Scenes().ActiveScene();
  engine.Scenes().SetActiveScene(scene);

  GameObject* root = engine.CreateObject("Error Screen");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetSortingOrder(1 << 20);  // above every canvas of the game
  GameObject* shade = engine.CreateObject("Shade", &root->transform());
  Stretch(*shade, 0);
  shade->AddComponent<Image>()->SetColor({0.08f, 0.08f, 0.1f, 1});
  GameObject* text = engine.CreateObject("Message", &root->transform());
  Stretch(*text, 48);
  auto* label = text->AddComponent<Text>();
  label->SetColor({1, 0.85f, 0.8f, 1});
  label->SetFontSize(22);
  label->SetAlignment(Alignment::MiddleLeft);
  label->SetText(headline + "\n\n" + message +
                 "\n\nPress Escape or close the window to quit.");

  // If no scene was active before, the error scene stays the active one.
  if (active) engine.Scenes().SetActiveScene(*active);
}

}  // namespace app
