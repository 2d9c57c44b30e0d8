#pragma once

/// HF_ASSERT(condition, message): a check of a programmer error (a broken precondition, not bad
/// input). On in the debug and sanitizer builds, compiled out in release (NDEBUG). A failed check
/// names the condition, the message and the place on standard error, then aborts.
#ifdef NDEBUG
#define HF_ASSERT(condition, message) static_cast<void>(0)
#else
#define HF_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::platform::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace platform::detail
