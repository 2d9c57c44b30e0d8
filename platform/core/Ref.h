#pragma once

#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace platform {

/// A checked reference: reads as empty once its object has been destroyed.
/// Cheap to copy and to test (one table load).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ObjectTable::IsAlive(id_) ? ptr_ : nullptr; }
  /// Dereferencing an empty reference (never set, or its object destroyed) is a programmer error:
  /// test it first, or use Get().
  T* operator->() const {
    T* p = Get();
    HF_ASSERT(p, "dereferencing an empty Ref: its object was destroyed or never set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  /// The id it was set to, alive or not.
  ObjectId Id() const { return id_; }
  /// Set once and since destroyed (as opposed to never set).
  bool IsStale() const { return id_.generation != 0 && !ObjectTable::IsAlive(id_); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace platform
