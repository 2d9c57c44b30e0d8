#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// A file written a piece at a time, such as a log. It meets paths as Files::WriteAllText does: an
/// ordinary file (or nothing) is replaced at once by a new, empty file that the pieces then go to, so
/// what was there is never half overwritten; a symbolic link is followed and its target replaced; a
/// pipe, a character device, a socket or /dev/stdout is written in place.
class OutputStream {
 public:
  /// Nothing, with `why` in the system's words, when the path cannot be written.
  static std::unique_ptr<OutputStream> Open(const std::filesystem::path& path, std::string* why = nullptr);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  /// Writes all of `text`; false, with `why`, when the system refused some of it.
  bool Write(std::string_view text, std::string* why = nullptr);

 private:
  explicit OutputStream(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
