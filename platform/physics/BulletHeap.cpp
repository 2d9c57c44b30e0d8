#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace platform::bullet {
namespace {

// Each block starts with this header; Bullet's pointer follows it, 16-aligned.
struct alignas(16) Header {
  uint32_t sizeClass;  // kDirect: made for this one allocation and deleted on free
  uint32_t offset;     // from the block's start to Bullet's pointer
  Header* next;        // the free list, while the block is in it
};
static_assert(sizeof(Header) == 16);

// Classes: 16-byte steps up to 1 KB, then powers of two up to 1 MB; larger or over-aligned blocks
// are direct.
constexpr std::size_t kStep = 16, kSmall = 1024, kLargest = std::size_t(1) << 20;
constexpr uint32_t kSmallClasses = kSmall / kStep;
constexpr uint32_t kClasses = kSmallClasses + 10;  // 2 KB .. 1 MB
constexpr uint32_t kDirect = ~0u;
constexpr std::size_t kAlign = 16;

uint32_t ClassOf(std::size_t bytes) {
  if (bytes <= kSmall) return static_cast<uint32_t>((bytes + kStep - 1) / kStep - 1);
  if (bytes > kLargest) return kDirect;
  uint32_t c = kSmallClasses;
  for (std::size_t size = kSmall * 2; size < bytes; size *= 2) ++c;
  return c;
}

std::size_t BytesOf(uint32_t c) {
  return c < kSmallClasses ? (c + 1) * kStep : kSmall << (c - kSmallClasses + 1);
}

std::mutex g_mutex;
std::array<Header*, kClasses> g_free{};
std::atomic<uint64_t> g_made{0};

Header* NewBlock(uint32_t c, std::size_t size, std::size_t align) {
  g_made.fetch_add(1, std::memory_order_relaxed);
  const std::size_t bytes = c != kDirect ? BytesOf(c) : size + align;
  auto* block = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(align)));
  auto* h = reinterpret_cast<Header*>(block + (c != kDirect ? 0 : align - sizeof(Header)));
  h->sizeClass = c;
  h->offset = static_cast<uint32_t>(reinterpret_cast<std::byte*>(h + 1) - block);
  return h;
}

void* Allocate(size_t size, int alignment) {
  const std::size_t align = std::max<std::size_t>(kAlign, static_cast<std::size_t>(alignment));
  const uint32_t c = align == kAlign ? ClassOf(size + sizeof(Header)) : kDirect;
  Header* h = nullptr;
  if (c != kDirect) {
    std::lock_guard lock(g_mutex);
    if ((h = g_free[c])) {
      ASAN_UNPOISON_MEMORY_REGION(h + 1, BytesOf(c) - sizeof(Header));
      g_free[c] = h->next;
    }
  }
  if (!h) h = NewBlock(c, size, align);
  h->next = nullptr;
  return h + 1;
}

void Free(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->sizeClass == kDirect) {
    // A direct block's pointer sits one alignment past its start.
    ::operator delete(reinterpret_cast<std::byte*>(p) - h->offset, std::align_val_t(h->offset));
    return;
  }
  std::lock_guard lock(g_mutex);
  ASAN_POISON_MEMORY_REGION(p, BytesOf(h->sizeClass) - sizeof(Header));
  h->next = g_free[h->sizeClass];
  g_free[h->sizeClass] = h;
}

// Before main: Bullet must free every block through the allocator that made it.
const bool kInstalled = (UseRecyclingHeap(), true);

}  // namespace

void UseRecyclingHeap() { btAlignedAllocSetCustomAligned(Allocate, Free); }

uint64_t BlocksMade() { return g_made.load(std::memory_order_relaxed); }

void KeepFree(std::size_t bytes, std::size_t count) {
  const uint32_t c = ClassOf(bytes + sizeof(Header));
  if (c == kDirect) return;
  std::lock_guard lock(g_mutex);
  std::size_t kept = 0;
  for (const Header* h = g_free[c]; h && kept < count; h = h->next) ++kept;
  for (; kept < count; ++kept) {
    Header* h = NewBlock(c, bytes, kAlign);
    ASAN_POISON_MEMORY_REGION(h + 1, BytesOf(c) - sizeof(Header));
    h->next = g_free[c];
    g_free[c] = h;
  }
}

}  // namespace platform::bullet
