#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumInfo.h"
#include "platform/data/Json.h"

namespace platform {

class EngineEventBase;

/// A visitor that ignores every field; used to detect types that declare their fields.
struct FieldProbe {
  template <class T>
  void operator()(const char*, T&) {}
  template <class T, class R>
  void operator()(const char*, T&, const R&) {}
};

/// Types whose serialised fields are listed by `template <class V> void Fields(V& v)`, in declaration
/// order, each as `v("name", member)`. Derived types call their base's Fields first.
template <class T>
concept HasFields = requires(T& t, FieldProbe& p) { t.Fields(p); };

template <class T>
concept HasBeforeWrite = requires(T& t) { t.OnBeforeWrite(); };
template <class T>
concept HasAfterRead = requires(T& t) { t.OnAfterRead(); };

template <class T>
struct RefTarget {
  static constexpr bool kIsRef = false;
};
template <class T>
struct RefTarget<Ref<T>> {
  static constexpr bool kIsRef = true;
  using Type = T;
};

template <class T>
struct VectorElement {
  static constexpr bool kIsVector = false;
};
template <class E, class A>
struct VectorElement<std::vector<E, A>> {
  static constexpr bool kIsVector = true;
  using Type = E;
};

template <class T>
constexpr bool kIsEvent = std::is_base_of_v<EngineEventBase, T>;

template <class>
constexpr bool kUnsupportedField = false;

}  // namespace platform
