#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// Writes files on a thread of its own, so that a frame never waits for the disk: a save with its
/// flushes takes milliseconds on a busy disk. Each write is Files::WriteKeepingPrevious (in its two
/// steps, so that a caller may wait for the file to be in place only). For one path the latest text
/// wins: a text handed in while an older one for that path still waits replaces it.
class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  /// Finishes every write handed in, then stops.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  /// Hands `text` over to be written to `path` and returns at once, with the write's number (1, 2, ...).
  uint64_t Write(const std::filesystem::path& path, std::string text);
  /// Returns once every write of `path` handed in so far has been done (or has failed).
  void Wait(const std::filesystem::path& path);
  /// Returns once every write handed in so far has been done.
  void WaitForAll();
  /// Returns once write `number` of `path`, or a later one, has put its file in place: a kill no longer
  /// loses it (its folder may not be flushed yet).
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
  Outcome Latest(const std::filesystem::path& path) const;
  /// How many writes have been handed in so far.
  uint64_t HandedIn() const;

 private:
  struct Job {
    std::string text;
    uint64_t number = 0;
  };
  void Run();
  /// Writes the first path in line; called with `lock` held, returns with it held.
  void WriteNext(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::map<std::string, Job> waiting_;
  std::deque<std::string> order_;
  std::optional<std::string> writing_;
  std::map<std::string, Outcome> outcomes_;
  std::map<std::string, uint64_t> placed_;
  uint64_t handedIn_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
