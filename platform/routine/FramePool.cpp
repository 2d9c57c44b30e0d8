/*
 * Hands out coroutine frames from one free list per size class, in steps of 64 bytes. Allocate
 * pops a block or takes a new one from the heap, Free pushes it back, and KeepFree fills the lists
 * in advance. Pooled blocks stay with the pool, and the lists have no locking.
 */
#include "platform/routine/FramePool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB frames are pooled

// The link is stored in the free block's own memory, so it is overwritten once the block is in
// use.
struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}
std::size_t g_heapAllocations = 0;

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  // Rounds up: 64 bytes give class 1 and 65 give class 2, a block of 128. From 1985 bytes the
  // class is 32 and the heap serves the request directly.
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls >= kClasses) {
    ++g_heapAllocations;
    return ::operator new(size);
  }
  FreeBlock*& head = FreeLists()[cls];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  ++g_heapAllocations;
  return ::operator new(cls * kGranule);
}

// The size must fall in the same class as the one given to Allocate, as it alone decides which
// list, or the heap, receives the block.
void FramePool::Free(void* block, std::size_t size) {
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = FreeLists()[cls];
  FreeLists()[cls] = b;
}

std::size_t FramePool::HeapAllocations() { return g_heapAllocations; }

void FramePool::KeepFree(std::size_t count, std::size_t largest) {
  const std::size_t last = std::min((largest + kGranule - 1) / kGranule, kClasses - 1);
  for (std::size_t cls = 1; cls <= last; ++cls) {
    std::size_t have = 0;
    // Counting stops at count, so a long list is not walked to its end.
    for (const FreeBlock* b = FreeLists()[cls]; b && have < count; b = b->next) ++have;
    if (have >= count) continue;
    // One piece cut into blocks; like every block, never given back.
    const std::size_t bytes = cls * kGranule;
    ++g_heapAllocations;
    // With count 8 and 3 blocks free in class 2, this takes 5 x 128 = 640 bytes. The blocks are
    // parts of one allocation, so none can be deleted alone.
    auto* piece = static_cast<std::byte*>(::operator new((count - have) * bytes));
    for (std::size_t k = 0; k < count - have; ++k) {
      auto* b = reinterpret_cast<FreeBlock*>(piece + k * bytes);
      b->next = FreeLists()[cls];
      FreeLists()[cls] = b;
    }
  }
}

}  // namespace platform
