#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/FunctionRef.h"

namespace platform {

/// A file the game keeps for the player (the save file, the key-value store). It is written with
/// Files::WriteKeepingPrevious, so the last good version stays beside it as "NAME.previous", and read
/// back from that copy when the file itself cannot be read.
class KeptFile {
 public:
  /// Checks the text of a file (naming `file` in `why` when it refuses it) and takes what it holds.
  using Decode = FunctionRef<bool(const std::string& text, const std::string& file, std::string& why)>;

  struct Contents {
    /// The text `decode` took last: the file's, or the previous copy's; nothing when neither was usable.
    std::optional<std::string> text;
    /// Empty when the file was read as it is (or is missing); otherwise one line that names the file,
    /// why it was refused, where it was moved and what was restored, for the log's warning.
    std::string warning;
  };

  /// Reads `file`, described to the player as `what` ("save file"). A missing file gives nothing and no
  /// warning: a first start. A file that cannot be read or that `decode` refuses is moved aside to
  /// "NAME.corrupt-<n>", kept for the player, and the previous copy is tried: taken, it is written back
  /// as the file; refused too, it is moved aside as well. `fallback` ends the warning when nothing
  /// could be restored ("starting from the defaults").
  static Contents Read(const std::filesystem::path& file, const std::string& what, const std::string& fallback,
                       Decode decode);
};

}  // namespace platform
