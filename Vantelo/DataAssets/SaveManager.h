#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vantelo/DataAssets/SaveableSO.h"
#include "Vantelo/SaveData.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/scene/Component.h"

namespace Vantelo::DataAssets {

/// Restores its saveable variables from "gamedata.json" when it starts and saves them during play, so
/// that a kill loses at most `_autosaveSeconds` of play: on a timer, after each sale and purchase
/// (SaveProgress), at the level hand-over, and whenever the application is paused or quits. Saves
/// replace the file atomically and keep the one they replace as its last good copy; a file that cannot
/// be read is kept aside and the last good copy restored, else the variables take their defaults.
class SaveManager : public platform::Component {
 public:
  static constexpr const char* kFileName = "gamedata.json";

  template <class V>
  void Fields(V& v) {
    v("_saveables", _saveables);
    v("_autosaveSeconds", _autosaveSeconds, platform::Range{0, 3600});
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { Leave(); }
  void OnPause(bool paused) override;
  void OnQuit() override;

  /// Writes every listed variable's value now. Returns false (and logs an error) when the file cannot
  /// be written; the previous file then stays as it was. Before the manager has restored the file it
  /// writes nothing: the file still holds what the variables are about to take.
  bool SaveAll();
  /// Hands the values to the engine's background writer, unless the file has them already; returns at
  /// once. A failure is logged when it is known, in a later frame.
  void SaveInBackground();
  /// A moment the player would not want to lose (a sale, an unlock paid in full, an upgrade): every
  /// live save manager saves in the background.
  static void SaveProgress();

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
  /// Reads the variables' values; true when they differ from those last handed over to be saved.
  bool ReadValues();
  /// The values read last into the record, in place.
  void Record();
  /// The file's text for the variables' values now into `_text`; they count as handed over from then on.
  void Capture();
  /// Takes the outcome of the write handed to the writer, once it is known, and logs a failure.
  void TakeOutcome();
  void Join();
  void Leave();

  std::vector<platform::Ref<SaveableSO>> _saveables;
  /// The most play a kill may take, in seconds of play; 0 or less: no saves on a timer. The timer saves
  /// every half of it, each once what the tick before handed over is in place, so a slow disk cannot
  /// stretch the loss.
  float _autosaveSeconds = 30;
  SaveData _saveData;
  bool _restored = false;
  bool _lastSaveFailed = false;
  float _sinceTimedSave = 0;
  uint64_t _handedOver = 0;  // the writer's number for the save whose outcome is awaited, 0 for none
  uint64_t _latestHandOver = 0;
  uint64_t _tickTarget = 0;   // the latest hand-over as of the timer's tick before
  uint64_t _knownPlaced = 0;  // a hand-over known to be in place
  std::vector<std::optional<int>> _values, _handedOverValues;
  /// The text of the latest save; swapped with the writer's buffers, which are as large.
  std::string _text;
  platform::BackgroundWriter::Slot* _slot = nullptr;
  /// "-2147483648"
  static constexpr std::size_t kLongestValue = 11;
  static inline std::string savePath;
  static inline std::vector<SaveManager*> live;
};

}  // namespace Vantelo::DataAssets
