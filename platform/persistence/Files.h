#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/persistence/WriteTarget.h"

namespace platform {

/// Whole-file access. Every file the game writes goes through WriteAllText (or a PreparedFile, which
/// writes the same way with its names kept), which first looks at what the path leads to (WriteTarget):
/// an ordinary file, or nothing, is replaced atomically: the text goes to a temporary file
/// "NAME.tmp-<pid>" beside it, is flushed to disk and renamed over it, and the folder is flushed too,
/// so a crash or a power cut leaves the old file or the new one, never half of either. A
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

/// A file written again and again (a save, the key-value store), each write as Files' writes do it.
/// The names a replace works with (the file the path leads to, its folder, its temporary file, its
/// previous copy and that one's temporary) are worked out once and kept, so that rewriting an ordinary
/// file takes nothing from the heap. What the path leads to is still looked at on every write: a link
/// is followed anew (and the names worked out again where it leads elsewhere), a pipe put in the
/// file's place is written as a pipe.
class PreparedFile {
 public:
  explicit PreparedFile(std::filesystem::path path);
  const std::filesystem::path& Path() const { return path_; }
  /// WriteAllText (`keepPrevious` false) or WriteKeepingPrevious, without the folder flushed unless
  /// `syncFolder`; PlaceKeepingPrevious is `keepPrevious` without `syncFolder`.
  bool Write(std::string_view text, bool keepPrevious, bool syncFolder, std::string* why = nullptr);
  /// Works out the names for where the path leads now, and removes stale temporaries as a first write
  /// does, so that the first write takes nothing from the heap either.
  void Prepare(bool keepPrevious);
  /// Flushes the folder of the file that the latest write replaced; nothing after a write in place or
  /// a failed one.
  void SyncFolder() const;

 private:
  /// True, with the names ready, where the path leads to an ordinary file or nothing; else false, with
  /// `inPlace` what is written in place or nothing (and `why`) for what cannot be written.
  bool Resolve(bool keepPrevious, std::optional<WriteTarget>& inPlace, std::string* why);
  void NamesFor(const std::filesystem::path& file, bool keepPrevious);
  bool Replace(std::string_view text, bool keepPrevious, bool syncFolder, std::string* why);

  std::filesystem::path path_;
  bool namesDescriptor_ = false;
  std::filesystem::path file_, folder_, temp_, previous_, previousTemp_;
  bool replaced_ = false;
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
