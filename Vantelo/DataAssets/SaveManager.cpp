#include "Vantelo/DataAssets/SaveManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonUtility.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeptFile.h"

namespace Vantelo::DataAssets {

using platform::Files;

void SaveManager::OnCreate() {
  savePath = Files::Combine(engine().Config().persistentDir, kFileName).string();
  _saveData = SaveData{};
}

void SaveManager::OnEnable() {
  if (_restored) Join();
}

void SaveManager::OnStart() {
  _values.reserve(_saveables.size());
  _handedOverValues.reserve(_saveables.size());
  Restore();
  // What the file holds now: the timer has nothing to write until a value changes.
  ReadValues();
  _handedOverValues = _values;
  // The record, the text and the writer's buffers made once, with room for every value at its longest,
  // so that a save in play takes nothing from the heap.
  Record();
  platform::JsonUtility::ToJson(_saveData, _text);
  const std::size_t capacity = _text.size() + kLongestValue * _saveables.size();
  _text.reserve(capacity);
  _slot = &engine().Writer().Prepare(savePath, capacity);
  _restored = true;
  Join();
}

void SaveManager::OnDisable() { Leave(); }

void SaveManager::Join() {
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void SaveManager::Leave() { live.erase(std::remove(live.begin(), live.end(), this), live.end()); }

void SaveManager::OnUpdate() {
  TakeOutcome();
  if (!(_autosaveSeconds > 0)) return;
  _sinceTimedSave += engine().UnscaledDeltaTime();
  if (_sinceTimedSave < _autosaveSeconds / 2) return;
  _sinceTimedSave = 0;
  // Every half period, once what was handed over by the tick before is in place: a kill then loses at
  // most one period, however fast the game runs (headless) or slowly the disk writes.
  if (_tickTarget > _knownPlaced) {
    engine().Writer().WaitUntilPlaced(*_slot, _tickTarget);
    _knownPlaced = _tickTarget;
  }
  SaveInBackground();
  _tickTarget = _latestHandOver;
}

void SaveManager::OnPause(bool paused) {
  // Only entering the pause saves; resuming does nothing.
  if (paused) SaveAll();
}

void SaveManager::OnQuit() { SaveAll(); }

void SaveManager::SaveProgress() {
  for (SaveManager* manager : live) manager->SaveInBackground();
}

void SaveManager::Restore() {
  // A save still on its way belongs to the file this restores from.
  engine().Writer().Wait(savePath);
  SaveData loaded;
  const platform::KeptFile::Contents read = platform::KeptFile::Read(
      savePath, "save file", "starting from the defaults",
      [&loaded](const std::string& text, const std::string& file, std::string& why) {
        return DecodeSave(text, file, loaded, why);
      });
  if (!read.warning.empty()) platform::Log::Warning(read.warning);
  if (!read.text) {
    RestoreDefaults();
    return;
  }
  for (const auto& ref : _saveables) {
    SaveableSO* saveable = ref.Get();
    if (!saveable) continue;
    // A variable added after the file was written starts from its default.
    const int* value = loaded.saves.Find(saveable->GetGuid());
    saveable->RestoreState(value ? std::any(*value) : saveable->GetDefaultValue());
  }
}

bool SaveManager::DecodeSave(const std::string& text, const std::string& file, SaveData& out, std::string& why) {
  try {
    // A parse error throws before the assignment, so out keeps its earlier content.
    out = platform::JsonUtility::FromJson<SaveData>(text, file);
    return true;
  } catch (const platform::DataError& e) {
    why = e.what();
    return false;
  }
}

void SaveManager::RestoreDefaults() {
  for (const auto& ref : _saveables)
    if (SaveableSO* saveable = ref.Get()) saveable->RestoreState(saveable->GetDefaultValue());
}

bool SaveManager::ReadValues() {
  // Into kept lists: a timer that finds nothing new takes nothing from the heap.
  _values.clear();
  for (const auto& ref : _saveables) {
    const SaveableSO* saveable = ref.Get();
    const std::any state = saveable ? saveable->CaptureState() : std::any();
    const int* v = std::any_cast<int>(&state);
    _values.push_back(v ? std::optional<int>(*v) : std::nullopt);
  }
  return _values != _handedOverValues;
}

void SaveManager::Record() {
  for (std::size_t i = 0; i < _saveables.size(); ++i)
    if (const SaveableSO* saveable = _saveables[i].Get(); saveable && _values[i]) _saveData.saves.Set(saveable->GetGuid(), *_values[i]);
}

void SaveManager::Capture() {
  ReadValues();
  Record();
  _handedOverValues = _values;
  platform::JsonUtility::ToJson(_saveData, _text);
}

bool SaveManager::SaveAll() {
  if (!_restored) return true;
  Capture();
  _handedOver = _latestHandOver = engine().Writer().Write(*_slot, _text);
  engine().Writer().Wait(*_slot);
  TakeOutcome();
  return !_lastSaveFailed;
}

void SaveManager::SaveInBackground() {
  if (!_restored) return;
  if (!ReadValues() && !_lastSaveFailed) return;  // on disk already, or on its way
  Capture();
  _handedOver = _latestHandOver = engine().Writer().Write(*_slot, _text);
}

void SaveManager::TakeOutcome() {
  if (!_handedOver) return;
  const platform::BackgroundWriter::Outcome outcome = engine().Writer().Latest(*_slot);
  if (outcome.number < _handedOver) return;  // still on its way
  _handedOver = 0;
  _knownPlaced = std::max(_knownPlaced, outcome.number);
  // One error line per failing spell: the timer tries again every few seconds.
  if (!outcome.ok && !_lastSaveFailed)
    platform::Log::Error("save failed: cannot write " + savePath + ": " + outcome.why +
                         (outcome.replacedFile ? "; the previous save file is unchanged" : "; there is no earlier save file"));
  _lastSaveFailed = !outcome.ok;
}

}  // namespace Vantelo::DataAssets
