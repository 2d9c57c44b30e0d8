/*
 * Reports a failed check on standard error, then ends the process, flushing first because abort
 * need not flush streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::detail
