#pragma once

#include <string>

#include "platform/core/Range.h"
#include "platform/data/Asset.h"

namespace platform {

/// A sound as a data asset: the file the backend plays and, when known, its length.
class AudioClip final : public Asset {
 public:
  /// Sound file, relative to the assets folder.
  const std::string& File() const { return file_; }
  /// Seconds; 0 when unknown.
  float Length() const { return length_; }
  void SetLength(float seconds) { length_ = seconds; }

  template <class V>
  void Fields(V& v) {
    v("file", file_);
    v("length", length_, Range{0, 86400});
  }

 private:
  std::string file_;
  float length_ = 0;
};

}  // namespace platform
