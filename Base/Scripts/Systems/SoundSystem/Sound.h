#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"

/// One configured sound of the sound system, by the identifier requests use.
struct Sound {
  std::string ID;
  platform::Ref<platform::AudioClip> clip;
  /// 0 to 1.
  float volume = 1;
  bool loop = false;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("clip", clip);
    v("volume", volume, platform::Range{0, 1});
    v("loop", loop);
  }
};
