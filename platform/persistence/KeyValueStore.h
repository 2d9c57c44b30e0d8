#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// Integers by string key, kept in "prefs.json" in the persistent data folder. Changes are written
/// atomically at the end of a frame in which they happened, at pause and at quit. A file that cannot be
/// parsed is moved aside (never overwritten), a warning names it, and the store starts empty.
class KeyValueStore {
 public:
  /// An empty folder keeps the store in memory only.
  explicit KeyValueStore(std::filesystem::path folder);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  using Values = std::map<std::string, int, std::less<>>;
  /// Reads the text of a store file into `out`: a JSON object of integers in int range. False (and
  /// `out` empty) for anything else.
  static bool Parse(const std::string& text, Values& out);

  /// Writes the file now if anything changed since the last write. Returns false when the write failed.
  bool FlushIfChanged();
  bool Flush() { return FlushIfChanged(); }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Read();

  std::filesystem::path file_;
  Values values_;
  bool dirty_ = false;
  bool failing_ = false;
};

}  // namespace platform
