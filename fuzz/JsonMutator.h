#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Mutates bytes as libFuzzer's own mutator does (LLVMFuzzerMutate); returns the new size.
using ByteMutator = std::size_t (*)(uint8_t* data, std::size_t size, std::size_t maxSize);

/// Mutates JSON text as JSON, so most inputs stay documents and reach the reader behind the parser:
/// a value changes to a telling number (0, -1, 2^31, 1e308, ...), a string seen in earlier documents
/// (type names, field names, asset paths) or a copy of another value; members and elements are
/// dropped, copied or added; a value is nested one level deeper. Text that is not JSON, and now and
/// then JSON too, goes to `bytes` instead, so the parser itself is fuzzed as well. Returns the new size.
std::size_t MutateJson(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, ByteMutator bytes);

}  // namespace fuzz
