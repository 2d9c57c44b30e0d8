#pragma once

#include <unordered_map>

#include "platform/core/Range.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/GameObject.h"

namespace platform {

/// Maps originals to their copies during an instantiate.
using CloneMap = std::unordered_map<const Object*, Object*>;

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
