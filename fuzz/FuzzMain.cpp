// The libFuzzer entry of one target, chosen when built (HF_FUZZ_TARGET); scripts/fuzz runs them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/JsonMutator.h"
#include "fuzz/Targets.h"

namespace {

unsigned long long inputs = 0, parsed = 0, taken = 0;

/// At the end of the run: how many inputs reached the reader past the parser, and how many it took,
/// for scripts/fuzz.
void PrintCounts() {
  std::fprintf(stderr, "fuzz: %s: %llu inputs, %llu past the parser, %llu taken\n", HF_FUZZ_TARGET, inputs,
               parsed, taken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target* target = [] {
    const fuzz::Target* t = fuzz::FindTarget(HF_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "fuzz: no target \"%s\"\n", HF_FUZZ_TARGET);
      std::abort();
    }
    std::atexit(PrintCounts);
    return t;
  }();
  const fuzz::Outcome outcome = target->run(std::string_view(reinterpret_cast<const char*>(data), size));
  ++inputs;
  parsed += outcome.parsed;
  taken += outcome.accepted;
  return 0;
}

#ifdef HF_FUZZ_JSON
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// JSON targets mutate their inputs as JSON, so most of them reach the reader behind the parser.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return fuzz::MutateJson(data, size, maxSize, seed, &LLVMFuzzerMutate);
}
#endif
