#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Range.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/GameObject.h"

namespace platform {

/// Maps originals to their copies during an instantiate. A flat list, sorted on the first lookup
/// after an addition: kept and cleared between copies, it allocates nothing once it has grown.
class CloneMap {
 public:
  using Entry = std::pair<const Object*, Object*>;
  using const_iterator = const Entry*;

  void clear() {
    entries_.clear();
    sorted_ = true;
  }
  void Add(const Object* original, Object* copy) {
    entries_.emplace_back(original, copy);
    sorted_ = false;
  }
  std::size_t size() const { return entries_.size(); }
  const_iterator end() const { return entries_.data() + entries_.size(); }
  const_iterator find(const Object* original) const {
    if (!sorted_) {
      std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
      sorted_ = true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                               [](const Entry& e, const Object* key) { return e.first < key; });
    return it != entries_.end() && it->first == original ? &*it : end();
  }

 private:
  mutable std::vector<Entry> entries_;
  mutable bool sorted_ = true;
};

template <class T>
constexpr bool kDeepList = false;
/// Lists of records or references are copied element by element so references inside get remapped.
template <class E, class A>
constexpr bool kDeepList<std::vector<E, A>> = HasFields<E> || RefTarget<E>::kIsRef;

/// Copies serialised fields from a source object to a destination of the same type. It walks the
/// destination's fields and finds each source field at the same offset, so both must be the same
/// most-derived type. References to objects inside the copied subtree are remapped to their copies.
class FieldCopier {
 public:
  FieldCopier(const void* source, void* destination, const CloneMap& clones)
      : source_(static_cast<const char*>(source)), destination_(static_cast<char*>(destination)), clones_(clones) {}

  template <class T>
  void operator()(const char*, T& field) {
    const auto offset = reinterpret_cast<char*>(&field) - destination_;
    Copy(*reinterpret_cast<const T*>(source_ + offset), field);
  }
  template <class T>
  void operator()(const char* name, T& field, Range) {
    (*this)(name, field);
  }

  template <class T>
  static void CopyFields(const T& source, T& destination, const CloneMap& clones) {
    FieldCopier copier(&source, &destination, clones);
    destination.Fields(copier);
  }

 private:
  template <class T>
  void Copy(const T& from, T& to) {
    if constexpr (RefTarget<T>::kIsRef) {
      using Target = typename RefTarget<T>::Type;
      Target* original = from.Get();
      auto it = original ? clones_.find(original) : clones_.end();
      to = it != clones_.end() ? static_cast<Target*>(it->second) : original;
    } else if constexpr (kDeepList<T>) {
      to.resize(from.size());
      for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], to[i]);
    } else if constexpr (kIsEvent<T>) {
      to.Authored() = from.Authored();
      for (auto& l : to.Authored()) {
        auto it = l.target.Get() ? clones_.find(l.target.Get()) : clones_.end();
        if (it != clones_.end()) l.target = it->second;
      }
    } else if constexpr (HasFields<T>) {
      CopyFields(from, to, clones_);
    } else {
      to = from;
    }
  }

  const char* source_;
  char* destination_;
  const CloneMap& clones_;
};

}  // namespace platform
