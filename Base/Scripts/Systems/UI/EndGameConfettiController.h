#pragma once

#include "platform/scene/Component.h"

/// Plays the particle system on its object when a stage is won.
class EndGameConfettiController : public platform::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayConfetti();
};
