#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Whole-file access. Every file the game writes goes through WriteAllText, which first looks at what
/// the path leads to (WriteTarget): an ordinary file, or nothing, is replaced atomically: the text goes
/// to a temporary file "NAME.tmp-<pid>" beside it, is flushed to disk and renamed over it, and the folder
/// is flushed too, so a crash or a power cut leaves the old file or the new one, never half of either. A
/// symbolic link is followed and its target replaced, the link kept. A pipe, a character device, a socket
/// or a descriptor of this process (/dev/stdout) is written in place. Temporary files of a file left by
/// a process that died while writing it are removed the first time this process writes that file.
class Files {
 public:
  static bool Exists(const std::filesystem::path& path);
  /// The whole file, or nothing when it cannot be read (a folder cannot); `why` then says why.
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* why = nullptr);
  /// Creates missing folders. Returns false, leaving any old file untouched, when the write fails; `why`
  /// then says why in the system's words ("No space left on device", "Read-only file system", ...).
  static bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string* why = nullptr);
  /// As WriteAllText, and the file it replaces becomes the previous copy (PreviousCopyOf), so the last
  /// good version is kept beside the new one. Where there is no file yet the previous copy stays as it is.
  static bool WriteKeepingPrevious(const std::filesystem::path& path, std::string_view text, std::string* why = nullptr);
  /// WriteKeepingPrevious in two steps, for a writer that wants to know when the new file is in place:
  /// from then on a kill no longer loses it, and once SyncFolderOf has flushed its folder, a power cut
  /// neither.
  static bool PlaceKeepingPrevious(const std::filesystem::path& path, std::string_view text, std::string* why = nullptr);
  static void SyncFolderOf(const std::filesystem::path& path);
  /// "NAME.previous" beside the file `path` leads to.
  static std::filesystem::path PreviousCopyOf(const std::filesystem::path& path);
  /// Removes the temporary files of our naming in `folder` ("NAME.tmp-<pid>", of file `name` or, without
  /// one, of any file) whose writing process no longer runs; returns how many.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view name = {});
  /// Makes `folder`, a folder of the game's own, if it is missing, removes every stale temporary file
  /// in it and checks that files can be written there, by making a file and removing it (nothing
  /// flushed to the disk: a start does not wait for the disk for that). False,
  /// with `why`, when it is no folder or cannot be written.
  static bool PrepareWritableFolder(const std::filesystem::path& folder, std::string* why = nullptr);
  /// `relative` under `folder`, or nothing (with `why`) when it would reach outside the folder: an
  /// absolute path, a ".." step, or a symbolic link on the way that leads out. Links that stay
  /// inside are followed.
  static std::optional<std::filesystem::path> InsideFolder(const std::filesystem::path& folder, std::string_view relative,
                                                           std::string* why = nullptr);
  /// Moves a file aside to "<name>.corrupt-<n>" so it is kept; returns the new path or empty.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);

  /// Hears every file that WriteAllText has put in place or MoveAside has moved, on the writing
  /// thread: where files live in memory first (the browser), the backend copies them to lasting
  /// storage from there. One observer at a time; null removes it.
  using WriteObserver = void (*)(const std::filesystem::path& file);
  static void SetWriteObserver(WriteObserver observer);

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
