#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// What a path the game writes to leads to, symbolic links followed. Only an ordinary file or nothing
/// may be replaced by a new file; what streams (a pipe, a terminal or another character device, a socket,
/// one of this process's own descriptors such as /dev/stdout) is written where it is, so the game never
/// turns a device or a pipe into a plain file.
struct WriteTarget {
  enum class Kind {
    /// An ordinary file, or nothing yet: replaced atomically.
    File,
    /// A named pipe or a character device: opened and written in place.
    Stream,
    /// A socket in the file system: connected to and written.
    Socket,
    /// An open descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written as it is.
    Descriptor,
  };
  Kind kind = Kind::File;
  /// Where the links lead: the file to replace or the node to open.
  std::filesystem::path path;
  /// For Kind::Descriptor.
  int descriptor = -1;

  /// Follows `path`'s links; nothing, with `why`, for what cannot be written (a folder, a block device, a
  /// loop of links, a fault on the way).
  static std::optional<WriteTarget> Of(const std::filesystem::path& path, std::string* why = nullptr);
  /// Whether `path` by its name alone is a descriptor of this process (/dev/stdout, /proc/self/fd/3).
  static bool NamesOwnDescriptor(const std::filesystem::path& path);
  /// Opens the stream, socket or descriptor for writing (a duplicate of a descriptor, so closing it is
  /// always right); -1 with `why` when it cannot. Not for Kind::File.
  int OpenInPlace(std::string* why = nullptr) const;
};

/// Writes all of `data` to `fd`, through interruptions and short writes, waiting where the descriptor
/// does not block; 0, or the errno of the failure.
int WriteFully(int fd, const char* data, std::size_t size);

}  // namespace platform
