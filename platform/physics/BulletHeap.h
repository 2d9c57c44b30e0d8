#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::bullet {

/// Routes Bullet's allocations through a heap that keeps the blocks Bullet frees, by size, and hands
/// them out again: Bullet frees and remakes small blocks all the time in steady play (broadphase tree
/// nodes as bodies fall asleep and wake, proxies and shapes of colliders switched off and on), which
/// this turns into list operations. New blocks come from operator new. Blocks are never given back;
/// what is kept is what Bullet once held at the same time. Installed before main, and again by every
/// physics world (harmless); thread-safe.
void UseRecyclingHeap();

/// Blocks made for Bullet from operator new so far (reused blocks are not counted).
uint64_t BlocksMade();

/// Makes sure at least `count` blocks for allocations of `bytes` wait in the heap, so that Bullet
/// making that many later takes nothing from operator new.
void KeepFree(std::size_t bytes, std::size_t count);

}  // namespace platform::bullet
