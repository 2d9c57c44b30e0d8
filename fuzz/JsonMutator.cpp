/*
 * Mutates fuzz inputs as JSON trees, so that the results mostly still parse. An input is parsed,
 * up to three random changes are made to nodes picked from the whole tree, and the text is written
 * back into the caller's buffer. Input that does not parse usually gives way to a recently seen
 * document; the byte mutator takes a share of the calls and whatever does not fit. The vocabulary
 * and the recent documents outlive a call, so a result depends on earlier inputs as well as on the
 * seed.
 */
#include "fuzz/JsonMutator.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace fuzz {

namespace {

using platform::Json;

/// Strings and member names seen in the documents mutated so far: the vocabulary of the data.
class Vocabulary {
 public:
  void AddString(const std::string& s) { Add(strings_, s); }
  void AddKey(const std::string& s) { Add(keys_, s); }
  const std::vector<std::string>& Strings() const { return strings_; }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  // Duplicates are kept, so frequent words are drawn more often. Once the pool is full a new word
  // overwrites a random one, the built-in words included; the pool never shrinks, so it is never
  // empty.
  static void Add(std::vector<std::string>& pool, const std::string& s) {
    static constexpr std::size_t kMax = 4096;
    if (s.size() > 200) return;
    if (pool.size() < kMax) {
      pool.push_back(s);
    } else {
      static std::minstd_rand replace(1);
      pool[replace() % kMax] = s;
    }
  }
  std::vector<std::string> strings_{"asset:", "#", "", "asset:templates/Iron.json", "asset:data/Money.json", "asset:/etc/passwd",
                                    "asset:../build.json", "asset:data/../../x.json"};
  std::vector<std::string> keys_{"objects", "root", "type", "fields", "children", "components", "template", "id", "name",
                                 "keys", "values"};
};

Vocabulary& Words() {
  static Vocabulary words;
  return words;
}

/// Every value in the document, the document first; and, once in a while, what it holds goes into
/// the vocabulary.
void Collect(Json& doc, std::vector<Json*>& out, bool learn) {
  // An explicit stack, so a deeply nested document does not deepen the call stack here.
  std::vector<Json*> stack{&doc};
  while (!stack.empty()) {
    Json* j = stack.back();
    stack.pop_back();
    out.push_back(j);
    if (j->is_object()) {
      for (auto it = j->begin(); it != j->end(); ++it) {
        if (learn) Words().AddKey(it.key());
        stack.push_back(&it.value());
      }
    } else if (j->is_array()) {
      for (auto& e : *j) stack.push_back(&e);
    } else if (learn && j->is_string()) {
      Words().AddString(j->get<std::string>());
    }
  }
}

// Mostly values at the edges of number types, where conversions go wrong: 2147483648 is one more
// than a signed 32-bit integer holds, and 3.5e38 is finite as a double but too large for a float.
Json TellingNumber(std::minstd_rand& rng) {
  switch (rng() % 24) {
    case 0: return 0;
    case 1: return 1;
    case 2: return -1;
    case 3: return 2;
    case 4: return 31;
    case 5: return 32;
    case 6: return 255;
    case 7: return 65536;
    case 8: return 2147483647;
    case 9: return 2147483648LL;
    case 10: return -2147483649LL;
    case 11: return 4294967296LL;
    case 12: return INT64_MAX;
    case 13: return UINT64_MAX;
    case 14: return INT64_MIN;
    case 15: return 3.4e38;
    case 16: return 3.5e38;
    case 17: return 1e308;
    case 18: return -1e308;
    case 19: return 0.5;
    case 20: return -0.0;
    case 21: return 1e-320;
    case 22: return static_cast<int>(rng() % 200) - 100;
    default: return 100000000;
  }
}

template <class T>
const T& Pick(const std::vector<T>& v, std::minstd_rand& rng) {
  // The list must not be empty, or this divides by zero.
  return v[rng() % v.size()];
}

/// One change to the document; false when the chosen change did not apply.
bool MutateOnce(Json& doc, std::minstd_rand& rng, ByteMutator bytes) {
  std::vector<Json*> nodes;
  // Collected afresh for every change, because a change can leave earlier pointers into the tree
  // dangling.
  Collect(doc, nodes, false);
  // The target may be the document itself, which a change can then replace whole. The two picks
  // are independent and may be the same node or lie one within the other.
  Json& target = *Pick(nodes, rng);
  const Json& other = *Pick(nodes, rng);
  switch (rng() % 12) {
    case 0:
      target = TellingNumber(rng);
      return true;
    case 1:
      if (Words().Strings().empty()) return false;
      target = Pick(Words().Strings(), rng);
      return true;
    case 2: {  // the bytes of a string
      if (!target.is_string()) return false;
      std::string s = target.get<std::string>();
      const std::size_t max = s.size() * 2 + 16;
      s.resize(max);
      // The mutator needs the old length, which s has lost by now, so it is read from the target
      // again. A string of 5 bytes gets room for 26, and an empty one can still grow to 16.
      s.resize(bytes(reinterpret_cast<uint8_t*>(s.data()), target.get<std::string>().size(), max));
      target = s;
      return true;
    }
    case 3: {  // another kind of value
      static const Json kinds[] = {nullptr, true, false, 0, "", Json::array(), Json::object()};
      target = kinds[rng() % std::size(kinds)];
      return true;
    }
    case 4: {
      Json copy = other;  // may be an ancestor of the target: copy first
      target = std::move(copy);
      return true;
    }
    case 5:  // a member or element less
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, rng() % target.size());
        target.erase(it.key());
        return true;
      }
      if (target.is_array() && !target.empty()) {
        target.erase(target.begin() + static_cast<std::ptrdiff_t>(rng() % target.size()));
        return true;
      }
      return false;
    case 6: {  // a member or element more
      Json copy = other;
      if (target.is_object()) {
        // If the object already has a member of that name, its value is overwritten and none is
        // added.
        target[Pick(Words().Keys(), rng)] = std::move(copy);
        return true;
      }
      if (target.is_array()) {
        target.insert(target.begin() + static_cast<std::ptrdiff_t>(rng() % (target.size() + 1)), std::move(copy));
        return true;
      }
      return false;
    }
    case 7: {  // a member renamed
      if (!target.is_object() || target.empty()) return false;
      auto it = target.begin();
      std::advance(it, rng() % target.size());
      // Value and name are copied out first, since erasing the member invalidates the iterator.
      Json value = it.value();
      const std::string old = it.key();
      target.erase(old);
      target[Pick(Words().Keys(), rng)] = std::move(value);
      return true;
    }
    case 8: {  // one level deeper
      Json inner = target;
      target = rng() % 2 ? Json::array({std::move(inner)}) : Json::object({{Pick(Words().Keys(), rng), std::move(inner)}});
      return true;
    }
    case 9:
      // Floats are scaled, 2.0 to -3.0. For integers, adding ~0ull is the step down, 7 to 6; the
      // result is stored as signed, so INT64_MAX stepped up becomes INT64_MIN.
      if (!target.is_number()) return false;
      // Integers step by one, wrapping as unsigned numbers do (no signed overflow).
      target = target.is_number_float() ? Json(target.get<double>() * -1.5)
                                        : Json(static_cast<int64_t>(target.get<uint64_t>() + (rng() % 2 ? 1u : ~0ull)));
      return true;
    case 10:  // an element repeated
      if (!target.is_array() || target.empty()) return false;
      // The element is copied before the call, as push_back may move the storage it lies in.
      target.push_back(Json(target[rng() % target.size()]));
      return true;
    default:
      if (!target.is_boolean()) return false;
      target = !target.get<bool>();
      return true;
  }
}

}  // namespace

/// Documents seen lately, to start from when the input is not JSON: inputs that broke the parser in
/// a new way stay in the corpus, and most of their mutations should still be documents.
std::vector<std::string>& RecentDocuments() {
  static std::vector<std::string> recent;
  return recent;
}

std::size_t MutateJson(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, ByteMutator bytes) {
  std::minstd_rand rng(seed);
  // One call in eight stays with plain bytes, so malformed text is tried too.
  if (rng() % 8 == 0) return bytes(data, size, maxSize);
  std::string text(reinterpret_cast<const char*>(data), size);
  Json doc;
  try {
    doc = platform::ParseJson(text, "mutated.json");
    std::vector<std::string>& recent = RecentDocuments();
    if (recent.size() < 256)
      recent.push_back(std::move(text));
    else
      recent[rng() % recent.size()] = std::move(text);
  } catch (const platform::DataError&) {
    const std::vector<std::string>& recent = RecentDocuments();
    if (recent.empty() || rng() % 4 == 0) return bytes(data, size, maxSize);
    // This parse is outside the try block, so an exception would leave the function. The list is
    // filled above only with texts that have parsed.
    doc = platform::ParseJson(Pick(recent, rng), "mutated.json");
  }
  {
    std::vector<Json*> nodes;
    // The nodes are not used here; this pass is for learning words, in one call of 16.
    Collect(doc, nodes, rng() % 16 == 0);
  }
  const int changes = 1 + static_cast<int>(rng() % 3);
  // A change that does not apply costs a try, not a change; after 20 tries the document goes on
  // with what it has.
  for (int i = 0, applied = 0; i < 20 && applied < changes; ++i) applied += MutateOnce(doc, rng, bytes);
  // Byte mutation can leave strings that are not valid UTF-8. The replace handler substitutes the
  // bad bytes where the default one would throw.
  const std::string mutated = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
  // All work so far was on copies, so the byte mutator still gets the original input.
  if (mutated.size() > maxSize) return bytes(data, size, maxSize);
  std::memcpy(data, mutated.data(), mutated.size());
  return mutated.size();
}

}  // namespace fuzz
