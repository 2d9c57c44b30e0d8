#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/persistence/BackgroundWriter.h"

namespace platform {

/// Integers by string key, kept in "prefs.json" in the persistent data folder. Changes are written
/// atomically at the end of a frame in which they happened (in the background, where a writer is
/// given), at pause and at quit (at once), each write keeping the file it replaces as the last good
/// copy. A file that cannot be parsed is moved aside (never overwritten), a warning names it, and the
/// last good copy is restored, else the store starts empty.
class KeyValueStore {
 public:
  /// An empty folder keeps the store in memory only. `writer`, if any, must outlive the store.
  explicit KeyValueStore(std::filesystem::path folder, BackgroundWriter* writer = nullptr);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  using Values = std::map<std::string, int, std::less<>>;
  /// Reads the text of a store file into `out`: a JSON object of integers in int range. False (and
  /// `out` empty) for anything else.
  static bool Parse(const std::string& text, Values& out);

  /// Hands the file to the writer (or writes it, without one) if anything changed since the last
  /// write. Returns false while writes are failing: a failed write is tried again at the next call.
  bool FlushIfChanged();
  /// Writes the file now if anything changed, and waits for writes handed over before; false when the
  /// file could not be written.
  bool Flush();
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Read();
  /// Takes the outcome of the write handed to the writer, once it is known.
  void TakeOutcome();
  void Failed(const std::string& why);

  std::filesystem::path file_;
  BackgroundWriter* writer_ = nullptr;
  BackgroundWriter::Slot* slot_ = nullptr;
  Values values_;
  bool dirty_ = false;
  bool failing_ = false;
  uint64_t handedOver_ = 0;  // the writer's number for the write awaited, 0 for none
};

}  // namespace platform
