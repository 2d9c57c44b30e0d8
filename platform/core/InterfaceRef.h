#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

/// A checked reference to an interface that an engine object (usually a component) implements: reads
/// as null once that object has been destroyed, like Ref. An interface pointer whose object is not an
/// engine Object reads as null.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  InterfaceRef(I* implementation) : owner_(dynamic_cast<Object*>(implementation)), implementation_(implementation) {}

  I* Get() const { return owner_ ? implementation_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Ref<Object> owner_;
  I* implementation_ = nullptr;
};

}  // namespace platform
