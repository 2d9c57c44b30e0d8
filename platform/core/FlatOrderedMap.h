#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

/// A dictionary of a handful of keys that enumerates in the order keys were first added, as
/// OrderedMap does, kept in one array and searched in place: for few keys that beats hashing, and
/// once reserved, adding a key allocates nothing.
template <class K, class V>
class FlatOrderedMap {
 public:
  using Entry = std::pair<K, V>;

  void Reserve(std::size_t keys) { entries_.reserve(keys); }
  /// Adds or overwrites; an overwritten key keeps its place. The value, where it now lies.
  V& Set(const K& key, V value) {
    if (V* v = Find(key)) return *v = std::move(value);
    return entries_.emplace_back(key, std::move(value)).second;
  }
  const V* Find(const K& key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  V* Find(const K& key) {
    for (Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace platform
