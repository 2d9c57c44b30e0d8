#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

/// Writes files on a thread of its own, so that a frame never waits for the disk: a save with its
/// flushes takes milliseconds on a busy disk. Each write is Files::WriteKeepingPrevious (in its two
/// steps, so that a caller may wait for the file to be in place only). For one path the latest text
/// wins: a text handed in while an older one for that path still waits replaces it.
///
/// A path written again and again (the save file) is prepared once: its place in the queue, its text
/// buffers and its file names (PreparedFile) are kept, and a text is handed in by swapping buffers,
/// so that a save in steady play takes nothing from the heap on either thread.
class BackgroundWriter {
 public:
  /// A prepared path; the writer owns it, for as long as the writer lives.
  class Slot;

  BackgroundWriter();
  /// Finishes every write handed in, then stops.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  /// The slot of `path` (the same one each time for the same path), its buffers holding texts of
  /// `textCapacity` bytes without growing; starts the writing thread.
  Slot& Prepare(const std::filesystem::path& path, std::size_t textCapacity = 0);
  /// Hands `text` over to be written to the slot's path and returns at once, with the write's number
  /// (1, 2, ...). `text` is swapped for a spare buffer of the slot, whose capacity the next text reuses.
  uint64_t Write(Slot& slot, std::string& text);
  uint64_t Write(const std::filesystem::path& path, std::string text);
  /// Returns once every write of the path handed in so far has been done (or has failed).
  void Wait(Slot& slot);
  void Wait(const std::filesystem::path& path);
  /// Returns once every write handed in so far has been done.
  void WaitForAll();
  /// Returns once write `number` of the path, or a later one, has put its file in place: a kill no
  /// longer loses it (its folder may not be flushed yet).
  void WaitUntilPlaced(Slot& slot, uint64_t number);
  void WaitUntilPlaced(const std::filesystem::path& path, uint64_t number);

  struct Outcome {
    /// The latest finished write of the path (0: none yet); a write that a later text replaced before
    /// it began finishes with that one.
    uint64_t number = 0;
    bool ok = true;
    /// Why it failed, in the system's words.
    std::string why;
    /// Whether a file stood at the path before the write.
    bool replacedFile = false;
  };
  Outcome Latest(const Slot& slot) const;
  Outcome Latest(const std::filesystem::path& path) const;
  /// How many writes have been handed in so far.
  uint64_t HandedIn() const;

 private:
  void Run();
  /// Writes the first slot in line; called with `lock` held, returns with it held.
  void WriteNext(std::unique_lock<std::mutex>& lock);
  Slot* Find(const std::filesystem::path& path) const;
  Slot& SlotOf(const std::filesystem::path& path);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::map<std::string, std::unique_ptr<Slot>> slots_;
  /// Slots with a text waiting, first in line first; room for every slot, so adding never allocates.
  std::vector<Slot*> order_;
  Slot* writing_ = nullptr;
  uint64_t handedIn_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
