#include "helicopter_factory/Sounds/YardSounds.h"

#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"

void YardSounds::Play(const char* id) {
  if (SoundSystem* sounds = SoundSystem::Instance()) sounds->SetAudio(id, true);
}

int YardSounds::Held() const {
  Vantelo::InventoryManager* carrier = worker.Get();
  return carrier ? carrier->Visible().Count() + carrier->Invisible().Count() : 0;
}

void YardSounds::OnEnable() {
  if (Vantelo::DataAssets::SaveableRuntimeIntVariable* m = money.Get()) {
    _money = m->RuntimeValue();
    m->ValueChanged.Add(this, &YardSounds::OnMoneyChanged);
  }
  _held = Held();
}

void YardSounds::OnDisable() {
  if (Vantelo::DataAssets::SaveableRuntimeIntVariable* m = money.Get()) m->ValueChanged.Remove(this, &YardSounds::OnMoneyChanged);
}

void YardSounds::OnStart() { Play(LEVEL_START); }

void YardSounds::OnUpdate() {
  // The save manager restores in its start hook, and every start hook of the yard's first frame runs
  // before this first update: from here on a change is the player's doing.
  const int held = Held();
  if (_settled && held > _held) Play(PICK_UP);
  _held = held;
  _settled = true;
}

void YardSounds::OnMoneyChanged(int value) {
  if (_settled && value > _money) Play(COIN);
  _money = value;
}

void YardSounds::PlayUnlock() {
  if (_settled) Play(UNLOCK);
}
