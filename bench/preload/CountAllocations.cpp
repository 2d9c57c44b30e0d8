// Counts every heap allocation of a whole process, for LD_PRELOAD: malloc, calloc, realloc, the
// aligned allocators and operator new (which is counted once, not again for the malloc under it).
// At exit it writes "allocations: N" to the file named by HF_ALLOCATIONS_OUT, else to standard error.
//
// HF_ALLOCATIONS_TRACE=FROM[:COUNT] also writes the call stacks of COUNT (default 8) allocations from
// the FROMth on, to say where they came from.
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<uint64_t> g_count{0};
uint64_t g_traceFrom = 0;  // 0: no trace
uint64_t g_traceCount = 8;
// Initial-exec: reading it must not allocate, as the first use of dynamic TLS may.
__attribute__((tls_model("initial-exec"))) thread_local bool t_inside = false;

constexpr int kDepth = 32;
constexpr int kMaxStacks = 64;
struct Stack {
  uint64_t number;
  int depth;
  void* frames[kDepth];
};
Stack g_stacks[kMaxStacks];
std::atomic<int> g_kept{0};

void Count() {
  const uint64_t n = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
  if (g_traceFrom == 0 || n < g_traceFrom || n >= g_traceFrom + g_traceCount || t_inside) return;
  t_inside = true;  // backtrace may allocate the first time
  const int slot = g_kept.fetch_add(1);
  if (slot < kMaxStacks) {
    g_stacks[slot].number = n;
    g_stacks[slot].depth = backtrace(g_stacks[slot].frames, kDepth);
  }
  t_inside = false;
}

__attribute__((constructor)) void Start() {
  if (const char* trace = std::getenv("HF_ALLOCATIONS_TRACE")) {
    char* end = nullptr;
    g_traceFrom = std::strtoull(trace, &end, 10);
    if (end && *end == ':') g_traceCount = std::strtoull(end + 1, nullptr, 10);
    if (g_traceCount > kMaxStacks) g_traceCount = kMaxStacks;
  }
}

__attribute__((destructor)) void Finish() {
  const uint64_t total = g_count.load();
  t_inside = true;  // what the report itself takes is not counted
  int fd = 2;
  if (const char* out = std::getenv("HF_ALLOCATIONS_OUT")) fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "allocations: %llu\n", static_cast<unsigned long long>(total));
  if (write(fd, line, n) != n) return;
  const int kept = g_kept.load() < kMaxStacks ? g_kept.load() : kMaxStacks;
  for (int i = 0; i < kept; ++i) {
    const int m = std::snprintf(line, sizeof line, "allocation %llu:\n", static_cast<unsigned long long>(g_stacks[i].number));
    if (write(fd, line, m) != m) return;
    backtrace_symbols_fd(g_stacks[i].frames + 2, g_stacks[i].depth - 2, fd);  // past Count and the allocator
  }
  if (fd != 2) close(fd);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  if (!t_inside) Count();
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  if (!t_inside) Count();
  return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
  if (!t_inside) Count();
  return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
  if (!t_inside) Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  if (!t_inside) Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (!t_inside) Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

// operator new counted here and taken from glibc directly, so the malloc below it is not counted again.
void* operator new(std::size_t size) {
  if (!t_inside) Count();
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (!t_inside) Count();
  return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (!t_inside) Count();
  if (void* p = __libc_memalign(static_cast<size_t>(alignment), size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
