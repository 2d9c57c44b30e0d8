/*
 * Stores a callable of erased type in a buffer inside the object. The converting constructor
 * builds it in storage_ and sets two function pointers that still know its concrete type: invoke_
 * calls it, manage_ moves or destroys it. Both pointers are null together when the object is
 * empty.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

/// A callable stored inline: never allocates. A callable larger than `Capacity` bytes does not compile,
/// which keeps per-frame callbacks off the heap by construction.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}

  // The constraint leaves another SmallFunction of the same type to the move constructor instead
  // of wrapping it.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction>>>
  SmallFunction(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "callable too large for SmallFunction: capture less");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (storage_) Fn(std::forward<F>(f));
    invoke_ = [](void* s, Args... args) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(args)...); };
    // A move also destroys the source, so src holds no object afterwards. With move false, dst is
    // destroyed and src is ignored.
    manage_ = [](void* dst, void* src, bool move) {
      if (move) {
        new (dst) Fn(std::move(*static_cast<Fn*>(src)));
        static_cast<Fn*>(src)->~Fn();
      } else {
        static_cast<Fn*>(dst)->~Fn();
      }
    };
  }

  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    // On self-assignment Reset would destroy the callable before it could be moved.
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  void Reset() {
    if (manage_) manage_(storage_, nullptr, false);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  // Must not be called while empty, as invoke_ is not tested. The const_cast lets a callable that
  // changes its own state run through a const SmallFunction.
  R operator()(Args... args) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...); }

 private:
  // Expects this object to be empty, since storage_ is overwritten without destroying its content.
  void MoveFrom(SmallFunction& other) {
    if (!other.invoke_) return;
    other.manage_(storage_, other.storage_, true);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    // The source callable is already destroyed; clearing the pointers stops other's destructor
    // from destroying it again.
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void*, void*, bool) = nullptr;
};

/// An action without arguments, the most common callback.
using Action = SmallFunction<void()>;

}  // namespace platform
