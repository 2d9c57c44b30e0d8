/*
 * Turns each collected coin into an image that flies across the canvas and is counted when it
 * lands. The collect event takes a pooled image, places it where the coin showed on screen and
 * tweens it to the counter; landing returns the image, stores the coin, refreshes the level panel
 * and runs the event's completion. Each flight keeps its state in a record of one shared list, and
 * the tween callbacks find it by index. Without an image or a target the flight is skipped and the
 * coin is counted directly.
 */
#include "Base/Scripts/Systems/UI/CoinWorldToUIConverter.h"

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/UI/LevelPanel.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

using platform::GameObject;
using platform::Tween;
using platform::Vec2;
using platform::Vec3;

void CoinWorldToUIConverter::OnEnable() {
  EventManager::OnGemCollected().AddListener(this, &CoinWorldToUIConverter::OnGemCollected);
}

// Switched off, it hears no more coins; the flights already under way still land and count.
void CoinWorldToUIConverter::OnDisable() {
  EventManager::OnGemCollected().RemoveListener(this, &CoinWorldToUIConverter::OnGemCollected);
}

// Killing a tween leads to its kill callback, which returns the image and frees the record.
// Landing is bypassed, so neither the coin nor the completion goes through.
void CoinWorldToUIConverter::OnDestroy() {
  // The flights' callbacks name this component: none may outlive it.
  for (Flight& flight : flights)
    if (flight.busy) flight.tween.Kill();
}

Vec3 CoinWorldToUIConverter::WorldToUISpace(const platform::Canvas& canvas, const Vec3& worldPosition) {
  const platform::Camera* camera = platform::Camera::Main();
  // With no main camera the world position itself serves as the screen point.
  const Vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : worldPosition;
  Vec2 local(0);
  platform::UiSpace::ScreenPointToLocalPoint(canvas.Rect(), Vec2(screen.x, screen.y), canvas.EventCamera(), local);
  return canvas.transform().TransformPoint(Vec3(local, 0));
}

// Returns an index, not a reference, because growing the list may move the records while tweens
// still run. With records 0 and 1 busy and 2 free it gives 2; with all three busy it appends and
// gives 3.
int CoinWorldToUIConverter::TakeFlight() {
  for (std::size_t i = 0; i < flights.size(); ++i)
    if (!flights[i].busy) return static_cast<int>(i);
  flights.emplace_back();
  return static_cast<int>(flights.size()) - 1;
}

int CoinWorldToUIConverter::FlightsInProgress() const {
  int n = 0;
  for (const Flight& flight : flights) n += flight.busy;
  return n;
}

void CoinWorldToUIConverter::OnGemCollected(Vec3 gemPosition, std::function<void()> onCompleted) {
  PoolingSystem* pool = PoolingSystem::Instance();
  const Vec3 start = Canvas ? WorldToUISpace(*Canvas, gemPosition) : gemPosition;
  GameObject* image = pool ? pool->InstantiateAPS(COIN_IMAGE_ID, start) : nullptr;
  if (!image || !GemImageTarget) {
    platform::Log::Warning(std::string("CoinWorldToUIConverter: ") +
                           (image ? "no coin counter to fly to" : "the pool gave no \"CoinImage\"") +
                           "; the coin is counted without its flight");
    // An image can only have come from a pool, so the pool needs no null check here.
    if (image) pool->DestroyAPS(image);
    CountCoin(onCompleted);
    return;
  }
  image->transform().SetParent(GemImageTarget.Get(), true);
  const int slot = TakeFlight();
  Flight& flight = flights[slot];
  flight.busy = true;
  flight.image = image;
  flight.onCompleted = std::move(onCompleted);
  // The counter's position is read once, at the start, so a counter that moves later is not
  // followed.
  flight.tween = Tween::Move(image->transform(), GemImageTarget->Position(), GEM_MOVEMENT_DURATION)
                     .SetEase(platform::Ease::InCirc)
                     .OnComplete([this, slot] { Land(slot); })
                     .OnKill([this, slot] {
                       ReturnImage(slot);
                       flights[slot].busy = false;
                     });
}

// Clearing the reference makes a second call for the same flight harmless, which matters because
// both landing and the kill callback come through here.
void CoinWorldToUIConverter::ReturnImage(int slot) {
  Flight& flight = flights[slot];
  if (GameObject* image = flight.image.Get())
    if (PoolingSystem* pool = PoolingSystem::Instance()) pool->DestroyAPS(image);
  flight.image = nullptr;
}

void CoinWorldToUIConverter::Land(int slot) {
  ReturnImage(slot);
  // Taken out first: the completion may start flights of its own, which may reuse records.
  std::function<void()> onCompleted = std::move(flights[slot].onCompleted);
  flights[slot].onCompleted = nullptr;
  CountCoin(onCompleted);
}

void CoinWorldToUIConverter::CountCoin(std::function<void()>& onCompleted) {
  platform::KeyValueStore& prefs = engine().Prefs();
  // Stored before the refresh, since the panel reads its total back from the store.
  prefs.SetInt(PlayerPrefKeys::Coin, prefs.GetInt(PlayerPrefKeys::Coin, 0) + 1);
  // The panel found earlier is kept, and searched for again once it is gone or inactive.
  if (!levelPanel || !levelPanel->IsActiveAndEnabled()) levelPanel = engine().FindObjectOfType<LevelPanel>();
  if (levelPanel) levelPanel->RefreshCoinTexts();
  if (onCompleted) onCompleted();
}
