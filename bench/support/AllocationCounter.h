#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

/// Counts calls to the global operator new of this program.
uint64_t Allocations();

/// Allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() : start_(Allocations()) {}
  uint64_t Count() const { return Allocations() - start_; }

 private:
  uint64_t start_;
};

}  // namespace bench
