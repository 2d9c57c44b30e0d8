#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform {

/// Whole-file access. Writes replace the file atomically: the text goes to a temporary file in the same
/// folder, is flushed to disk, and is renamed over the target, so a crash leaves the old file or the new
/// one, never half of either.
class Files {
 public:
  static bool Exists(const std::filesystem::path& path);
  /// The whole file, or nothing when it cannot be read.
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
  /// Creates missing folders. Returns false, leaving any old file untouched, when the write fails.
  static bool WriteAllText(const std::filesystem::path& path, const std::string& text);
  /// Moves a file aside to "<name>.corrupt-<n>" so it is kept; returns the new path or empty.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);

  /// The per-user folder for the save file and the key-value store: $XDG_DATA_HOME/helicopter-factory,
  /// else ~/.local/share/helicopter-factory, else ./data.
  static std::filesystem::path DefaultPersistentDir();
  /// Joins a folder and a file name the way the save code expects.
  static std::filesystem::path Combine(const std::filesystem::path& folder, const std::string& name) { return folder / name; }
};

/// A file stream over an existing file, or over a file that is created or truncated.
class FileStream {
 public:
  enum class Mode { OpenExisting, CreateOrTruncate };
  FileStream(const std::filesystem::path& path, Mode mode);
  bool IsOpen() const { return stream_.is_open(); }
  std::fstream& Stream() { return stream_; }
  std::string ReadToEnd();
  void Write(const std::string& text);

 private:
  std::fstream stream_;
};

}  // namespace platform
