#pragma once

#include <string>
#include <vector>

#include "Vantelo/DataAssets/SaveableSO.h"
#include "Vantelo/SaveData.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Vantelo::DataAssets {

/// Restores its saveable variables from "gamedata.json" when it starts and writes them whenever the
/// application is paused or quits. Saves replace the file atomically; a file that cannot be read is
/// kept aside and the variables take their defaults.
class SaveManager : public platform::Component {
 public:
  static constexpr const char* kFileName = "gamedata.json";

  template <class V>
  void Fields(V& v) {
    v("_saveables", _saveables);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

  /// Writes every listed variable's value. Returns false (and logs an error) when the file cannot be
  /// written; the previous file then stays as it was.
  bool SaveAll();
  /// The latest save attempt failed, so the file holds older values than the variables.
  bool LastSaveFailed() const { return _lastSaveFailed; }

  static const std::string& SavePath() { return savePath; }
  /// Reads the text of a save file; false, with `why` naming `file` and the place, for text that is
  /// not a save file. Never throws.
  static bool DecodeSave(const std::string& text, const std::string& file, SaveData& out, std::string& why);
  const std::vector<platform::Ref<SaveableSO>>& Saveables() const { return _saveables; }

 private:
  void Restore();
  void RestoreDefaults();

  std::vector<platform::Ref<SaveableSO>> _saveables;
  SaveData _saveData;
  bool _lastSaveFailed = false;
  static inline std::string savePath;
};

}  // namespace Vantelo::DataAssets
