#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/events/EngineEvent.h"

/// One run of a game on the template: started or not, and the result of the current stage. A game ends
/// a stage with one call, CompleteStage(won); only the first result of a started level counts, until
/// the scene controller announces the next scene.
class GameManager : public Singleton<GameManager> {
 public:
  // Events for code only; none is authored.
  platform::EngineEvent<> OnGameStart;
  platform::EngineEvent<> OnGameEnd;
  platform::EngineEvent<> OnStageSuccess;
  platform::EngineEvent<> OnStageFail;

  bool IsGameStarted() const { return isGameStarted; }
  void SetIsGameStarted(bool started) { isGameStarted = started; }
  /// True once a result has been reported for the current stage.
  bool IsStageCompleted() const { return isStageCompleted; }
  void SetIsStageCompleted(bool completed) { isStageCompleted = completed; }

  /// Starts the game unless it is started.
  void StartGame();
  /// Ends the game if it is started.
  void EndGame();
  /// Reports the stage won (true) or lost (false), once per stage and only while a level is started.
  /// The stage counts as completed after the event, so a listener that reports again is heard again.
  void CompleteStage(bool value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenStage() { isStageCompleted = false; }

  bool isGameStarted = false;
  bool isStageCompleted = false;
};
