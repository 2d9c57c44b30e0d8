#include "tests/support/AllocationCounter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};

// Stacks kept by an AllocationTrace; fixed storage, so keeping one allocates nothing.
constexpr std::size_t kMaxStacks = 32;
constexpr int kDepth = 24;
struct Stack {
  void* frames[kDepth];
  int depth = 0;
};
Stack g_stacks[kMaxStacks];
std::atomic<std::size_t> g_keep{0};  // 0: not tracing
std::size_t g_kept = 0;
thread_local bool t_inTrace = false;

// Kept out of line, so that a stack's two innermost frames are always this and the allocation function.
[[gnu::noinline]] void Counted() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_keep.load(std::memory_order_relaxed) == 0 || t_inTrace) return;
  t_inTrace = true;
  if (g_kept < g_keep.load(std::memory_order_relaxed)) {
    Stack& s = g_stacks[g_kept++];
    s.depth = backtrace(s.frames, kDepth);
  }
  t_inTrace = false;
}

// "program(_ZN3foo3barEv+0x1c) [0x5555]" with the mangled name made readable.
std::string Readable(const char* line) {
  std::string s(line);
  const auto open = s.find('('), plus = s.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  const std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !name) return s;
  std::string out = name + s.substr(plus);
  std::free(name);
  return out;
}

}  // namespace

namespace testing_support {

uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

AllocationTrace::AllocationTrace(std::size_t keep) {
  void* warm[1];
  backtrace(warm, 1);  // its first call loads the unwinder, which allocates
  g_kept = 0;
  g_keep = std::min(keep, kMaxStacks);
}

AllocationTrace::~AllocationTrace() { g_keep = 0; }

std::string AllocationTrace::Stacks() const {
  const std::size_t keep = g_keep.exchange(0);  // what is made here is not traced
  std::string out;
  for (std::size_t i = 0; i < g_kept; ++i) {
    const Stack& s = g_stacks[i];
    char** lines = backtrace_symbols(s.frames, s.depth);
    // The innermost frames are the counting functions themselves.
    for (int f = 2; f < s.depth && lines; ++f) out += "  " + Readable(lines[f]) + "\n";
    std::free(lines);
    out += "\n";
  }
  g_keep = keep;
  return out;
}

}  // namespace testing_support

// Replaces the program's global allocation functions to count them.
void* operator new(std::size_t size) {
  Counted();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Counted();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  Counted();
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
