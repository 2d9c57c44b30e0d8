#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// A data file that cannot be used. The message names the file and the JSON path of the fault:
/// "assets/scenes/Yard.json: /objects/2/components/0/fields/_speed: expected a number".
class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + what), file_(file), path_(path) {}
  /// A fault of the whole file, with no place in it: "input/walk.txt: cannot read the pointer script (...)".
  static DataError AboutFile(const std::string& file, const std::string& what) { return DataError(file + ": " + what, file); }
  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }

 private:
  DataError(const std::string& message, const std::string& file) : std::runtime_error(message), file_(file) {}

  std::string file_;
  std::string path_;
};

}  // namespace platform
