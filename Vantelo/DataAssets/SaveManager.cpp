#include "Vantelo/DataAssets/SaveManager.h"

#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeptFile.h"
#include "platform/data/JsonUtility.h"

namespace Vantelo::DataAssets {

using platform::Files;

void SaveManager::OnCreate() {
  savePath = Files::Combine(engine().Config().persistentDir, kFileName).string();
  _saveData = SaveData{};
}

void SaveManager::OnStart() { Restore(); }

void SaveManager::OnPause(bool paused) {
  if (paused) SaveAll();
}

void SaveManager::OnQuit() { SaveAll(); }

void SaveManager::Restore() {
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

bool SaveManager::SaveAll() {
  for (const auto& ref : _saveables) {
    const SaveableSO* saveable = ref.Get();
    if (!saveable) continue;
    const std::any state = saveable->CaptureState();
    if (const int* v = std::any_cast<int>(&state)) _saveData.saves.Set(saveable->GetGuid(), *v);
  }
  const bool hadFile = Files::Exists(savePath);
  std::string why;
  _lastSaveFailed = !Files::WriteKeepingPrevious(savePath, platform::JsonUtility::ToJson(_saveData), &why);
  if (_lastSaveFailed)
    platform::Log::Error("save failed: cannot write " + savePath + ": " + why +
                         (hadFile ? "; the previous save file is unchanged" : "; there is no earlier save file"));
  return !_lastSaveFailed;
}

}  // namespace Vantelo::DataAssets
