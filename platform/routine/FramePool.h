#pragma once

#include <cstddef>

namespace platform {

/// Free lists of fixed-size blocks for coroutine frames, so starting and ending routines does not touch
/// the general heap once warm. Main thread only; blocks above the largest class go to the heap.
class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
  /// Blocks handed out by the general heap so far (the pool's own growth included).
  static std::size_t HeapAllocations();
  /// Tops up each class of frames up to `largest` bytes to `count` free blocks, each class in one
  /// allocation, so that the first time that many routines of a size run at once takes nothing from
  /// the heap.
  static void KeepFree(std::size_t count, std::size_t largest);
};

}  // namespace platform
