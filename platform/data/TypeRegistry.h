#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/data/Asset.h"
#include "platform/data/FieldCopier.h"
#include "platform/data/JsonReader.h"
#include "platform/data/JsonWriter.h"
#include "platform/data/NumberFields.h"
#include "platform/core/Operation.h"
#include "platform/scene/Component.h"

namespace platform {

/// What the data files and the engine know of a component or asset type.
struct TypeInfo {
  std::string name;
  bool isComponent = false;
  std::unique_ptr<Object> (*create)() = nullptr;
  void (*read)(Object&, JsonReader&) = nullptr;
  void (*write)(Object&, JsonWriter&) = nullptr;
  void (*copy)(const Object&, Object&, const CloneMap&) = nullptr;
  /// Ends the object and makes a new one of the type in its place, in the same storage.
  void (*renew)(Object&) = nullptr;
  bool (*isInstance)(const Object&) = nullptr;
  /// The numbers its data may set and the ranges they declare.
  std::vector<NumberField> (*numberFields)() = nullptr;
  /// Stable addresses: authored listeners point at them.
  std::deque<OperationInfo> operations;

  const OperationInfo* FindOperation(std::string_view name) const {
    // The first match wins, so an operation added before OperationsOf hides a base operation of
    // the same name.
    for (const auto& op : operations)
      if (op.name == name) return &op;
    return nullptr;
  }
};

namespace detail {
template <class A>
OperationArg ArgDefault() {
  return {};
}
// Turns the stored argument into the parameter's type. A mismatch does not fail: it gives false,
// zero, an empty string or a null pointer.
template <class A>
std::decay_t<A> ArgAs(const OperationArg& arg) {
  using D = std::decay_t<A>;
  // An int is accepted for a float parameter, so 3 arrives as 3.0f. The reverse is not converted:
  // a float for an int parameter gives 0.
  if constexpr (std::is_same_v<D, float>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                std::is_same_v<D, std::string>) {
    if (auto* v = std::get_if<D>(&arg)) return *v;
    return D{};
  } else if constexpr (std::is_pointer_v<D>) {
    // The cast gives null both for an empty reference and for an object of another type, so the
    // called method has to expect null.
    if (auto* r = std::get_if<Ref<Object>>(&arg)) return dynamic_cast<D>(r->Get());
    return nullptr;
  } else {
    static_assert(kUnsupportedField<D>, "operation argument type not supported");
  }
}
// Decay strips const and reference, so `const std::string&` counts as String. Whatever is not
// listed counts as Object; ArgAs stops the build if it is not a pointer.
template <class A>
constexpr ArgKind KindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else return ArgKind::Object;
}
}  // namespace detail

/// Declares a type's operations; returned by TypeRegistry::Component and ::Asset.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// An operation that data may call by name: a member function with no argument or one of
  /// bool, int, float, std::string or a pointer to an object type. Its result, if any, is dropped.
  template <class C, class R>
  TypeBuilder& Operation(std::string name, R (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.operations.push_back({std::move(name), ArgKind::None, [method](Object& o, const OperationArg&) {
                                  (static_cast<T&>(o).*method)();
                                }});
    return *this;
  }
  template <class C, class R, class A>
  TypeBuilder& Operation(std::string name, R (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    // Captures only the member pointer. The object comes with the call, so one entry serves every
    // object of the type.
    info_.operations.push_back({std::move(name), detail::KindOf<A>(), [method](Object& o, const OperationArg& a) {
                                  (static_cast<T&>(o).*method)(detail::ArgAs<A>(a));
                                }});
    return *this;
  }
  /// Takes over the operations of an already registered base type.
  TypeBuilder& OperationsOf(const TypeInfo& base) {
    // Copies the entries registered so far, so the base type must have its operations added first.
    // Their casts to the base type hold for a derived object.
    for (const auto& op : base.operations) info_.operations.push_back(op);
    return *this;
  }
  const TypeInfo& Info() const { return info_; }

 private:
  TypeInfo& info_;
};

/// Every component and data asset type that data files may name. Types register once, by name, at
/// start-up through each library's registration function.
class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> Component(std::string name) {
    static_assert(std::is_base_of_v<platform::Component, T>);
    return TypeBuilder<T>(Add<T>(std::move(name), true));
  }
  template <class T>
  TypeBuilder<T> Asset(std::string name) {
    static_assert(std::is_base_of_v<platform::Asset, T>);
    return TypeBuilder<T>(Add<T>(std::move(name), false));
  }

  const TypeInfo* Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  /// Every type the data can name, by name (a name registered again names its last registration).
  std::vector<const TypeInfo*> All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : byName_) all.push_back(info);
    return all;
  }
  template <class T>
  const TypeInfo* Of() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : it->second;
  }
  const TypeInfo* Of(const Object& object) const {
    auto it = byType_.find(std::type_index(typeid(object)));
    return it == byType_.end() ? nullptr : it->second;
  }

 private:
  template <class T>
  TypeInfo& Add(std::string name, bool isComponent) {
    auto& info = types_.emplace_back();
    info.name = std::move(name);
    info.isComponent = isComponent;
    info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    info.read = [](Object& o, JsonReader& r) {
      if constexpr (HasFields<T>) static_cast<T&>(o).Fields(r);
    };
    info.write = [](Object& o, JsonWriter& w) {
      if constexpr (HasFields<T>) {
        if constexpr (HasBeforeWrite<T>) static_cast<T&>(o).OnBeforeWrite();
        static_cast<T&>(o).Fields(w);
      }
    };
    info.copy = [](const Object& from, Object& to, const CloneMap& clones) {
      if constexpr (HasFields<T>) FieldCopier::CopyFields(static_cast<const T&>(from), static_cast<T&>(to), clones);
    };
    info.renew = [](Object& o) {
      T* t = static_cast<T*>(&o);
      std::destroy_at(t);
      std::construct_at(t);
    };
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    info.numberFields = [] {
      if constexpr (HasFields<T>) {
        const std::unique_ptr<T> probe = std::make_unique<T>();
        return NumberFieldLister::Of(*probe);
      }
      return std::vector<NumberField>{};
    };
    byName_[info.name] = &info;
    byType_[std::type_index(typeid(T))] = &info;
    return info;
  }

  std::deque<TypeInfo> types_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace platform
