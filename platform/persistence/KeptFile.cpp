#include "platform/persistence/KeptFile.h"

#include "platform/persistence/Files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

/// The text of `file` if it can be read and decoded; else why not.
std::optional<std::string> ReadUsable(const fs::path& file, KeptFile::Decode decode, std::string& why) {
  std::optional<std::string> text = Files::ReadAllText(file, &why);
  if (text && !decode(*text, file.string(), why)) text.reset();
  return text;
}

std::string MovedAside(const fs::path& file) {
  const fs::path aside = Files::MoveAside(file);
  return aside.empty() ? "it could not be moved aside" : "kept as " + aside.string();
}

}  // namespace

KeptFile::Contents KeptFile::Read(const fs::path& file, const std::string& what, const std::string& fallback,
                                  Decode decode) {
  Contents read;
  if (!Files::Exists(file)) return read;
  std::string why;
  read.text = ReadUsable(file, decode, why);
  if (read.text) return read;
  const fs::path previous = Files::PreviousCopyOf(file);  // beside where a link leads, before it moves
  read.warning = what + " " + file.string() + " cannot be read (" + why + "); " + MovedAside(file);
  if (!Files::Exists(previous)) {
    read.warning += "; " + fallback;
    return read;
  }
  read.text = ReadUsable(previous, decode, why);
  if (!read.text) {
    read.warning += "; the last good copy " + previous.string() + " cannot be read either (" + why + "); " +
                    MovedAside(previous) + "; " + fallback;
    return read;
  }
  read.warning += "; restored the last good copy " + previous.string();
  // Written back at once: a run ended before its first save must not find the file missing next time.
  if (std::string failure; !Files::WriteAllText(file, *read.text, &failure))
    read.warning += " (it could not be written back as " + file.string() + ": " + failure + ")";
  return read;
}

}  // namespace platform
