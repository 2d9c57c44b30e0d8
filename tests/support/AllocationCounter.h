#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

/// Heap allocations of this program so far: calls of the global operator new (Bullet's heap takes its
/// new blocks from it too). Counting needs the `allocation_counter` library linked in: it replaces
/// the program's allocation functions, so link it only into programs that count.
uint64_t Allocations();

/// The heap allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() : start_(Allocations()) {}
  uint64_t Count() const { return Allocations() - start_; }

 private:
  uint64_t start_;
};

/// While it lives, the call stacks of the first `keep` allocations are kept, to say where they came
/// from. Symbol names need the program's symbols exported (ENABLE_EXPORTS); else addresses show.
class AllocationTrace {
 public:
  explicit AllocationTrace(std::size_t keep = 8);
  ~AllocationTrace();
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
  /// The kept stacks, one frame a line, a blank line between stacks; innermost frames first.
  std::string Stacks() const;
};

}  // namespace testing_support
