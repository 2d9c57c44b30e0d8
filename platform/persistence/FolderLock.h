#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

/// Holds a data folder for this process while it lives, so that a second copy of the game cannot play
/// on the same files and overwrite the first one's progress. The lock is the system's (flock) on the
/// file "game.lock" in the folder, which holds the holder's process id: the system lets go of it when
/// the process ends in any way, so a killed run leaves nothing that blocks the next start.
class FolderLock {
 public:
  static constexpr const char* kFileName = "game.lock";

  /// What Take found.
  struct Attempt {
    /// Held while it lives; null when the folder is taken or the lock file cannot be used.
    std::unique_ptr<FolderLock> lock;
    /// Another process holds the folder: its id (0 when it did not say).
    bool taken = false;
    long holder = 0;
    /// Why the lock file could not be used, in the system's words (not when taken).
    std::string why;
  };
  /// Makes the folder if it is missing, and takes it unless another process holds it.
  static Attempt Take(const std::filesystem::path& folder);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
