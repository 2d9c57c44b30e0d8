/*
 * Turns game events into sound ids: OnEnable subscribes one handler per event, each handler passes
 * its id to Play, and OnDisable takes the same subscriptions back.
 */
#include "coin_runner/CoinRunnerSounds.h"

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"

void CoinRunnerSounds::Play(const char* id) {
  if (SoundSystem* sounds = SoundSystem::Instance()) sounds->SetAudio(id, true);
}

// A manager that does not exist yet is skipped and not looked for again until the next enable, so
// its events stay silent.
void CoinRunnerSounds::OnEnable() {
  EventManager::OnGemCollected().AddListener(this, &CoinRunnerSounds::OnCoin);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.AddListener(this, &CoinRunnerSounds::OnLevelStart);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.AddListener(this, &CoinRunnerSounds::OnWin);
    game->OnStageFail.AddListener(this, &CoinRunnerSounds::OnFail);
  }
}

// Mirrors OnEnable pair by pair, so an event added there needs its removal here. The managers are
// looked up again because one may be gone by now.
void CoinRunnerSounds::OnDisable() {
  EventManager::OnGemCollected().RemoveListener(this, &CoinRunnerSounds::OnCoin);
  if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelStart.RemoveListener(this, &CoinRunnerSounds::OnLevelStart);
  if (GameManager* game = GameManager::Instance()) {
    game->OnStageSuccess.RemoveListener(this, &CoinRunnerSounds::OnWin);
    game->OnStageFail.RemoveListener(this, &CoinRunnerSounds::OnFail);
  }
}
