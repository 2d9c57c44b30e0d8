#pragma once

#include <string>

#include "platform/core/Object.h"

namespace platform {

/// A data asset: shared configuration and run-time state that lives for the whole run, loaded once
/// from its file under assets/ and kept across scene loads.
class Asset : public Object {
 public:
  /// Path of its file relative to the assets folder.
  const std::string& AssetPath() const { return path_; }
  /// Runs once, after its fields were read.
  virtual void OnLoad() {}

 private:
  friend class AssetDatabase;
  std::string path_;
};

}  // namespace platform
