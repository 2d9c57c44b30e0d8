/*
 * Turns a value that has Fields into a JSON object. WriteFields passes a writer to the value's
 * Fields, which calls it with a name and a field, and Write picks the JSON form at compile time
 * from the field's type. Lists go back through Write for their elements, and nested records
 * through WriteFields with the same resolver.
 */
#pragma once

#include <string>

#include "platform/core/Range.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/RefResolver.h"
#include "platform/events/EngineEvent.h"

namespace platform {

/// Writes serialised fields into a JSON object, in declaration order. References are written through
/// the resolver (or as null without one); rotations as Euler angles in degrees.
class JsonWriter {
 public:
  JsonWriter(Json& object, const RefResolver* resolver) : object_(object), resolver_(resolver) {}

  template <class T>
  void operator()(const char* name, const T& field) {
    object_[name] = Write(field);
  }
  template <class T>
  void operator()(const char* name, const T& field, Range) {
    // The range is not checked on writing; JsonReader enforces it when the data is read.
    object_[name] = Write(field);
  }

  /// A whole record or object of a type with Fields, running its before-write hook.
  template <class T>
  static Json WriteFields(T& source, const RefResolver* resolver) {
    if constexpr (HasBeforeWrite<T>) source.OnBeforeWrite();
    Json object = Json::object();
    JsonWriter writer(object, resolver);
    source.Fields(writer);
    return object;
  }

 private:
  template <class T>
  Json Write(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
      return v;
    } else if constexpr (std::is_enum_v<T>) {
      // When EnumName gives no name the value goes out as its integer, a form JsonReader accepts
      // within the range of the names.
      if constexpr (kHasEnumInfo<T>) {
        const auto name = EnumName(v);
        if (!name.empty()) return std::string(name);
      }
      return static_cast<int64_t>(v);
    } else if constexpr (std::is_arithmetic_v<T>) {
      return v;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
      Json a = Json::array();
      for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
      return a;
    } else if constexpr (std::is_same_v<T, Quat>) {
      return Write(math::ToEuler(v));
    } else if constexpr (RefTarget<T>::kIsRef) {
      const Object* o = v.Get();
      // JSON null is what JsonReader reads back as an empty reference.
      if (!o || !resolver_) return nullptr;
      return resolver_->Describe(*o);
    } else if constexpr (VectorElement<T>::kIsVector) {
      Json a = Json::array();
      for (const auto& e : v) a.push_back(Write(e));
      return a;
    } else if constexpr (kIsEvent<T>) {
      return WriteEvent(v);
    } else if constexpr (HasFields<T>) {
      // WriteFields takes a non-const record because its hook may change it, so writing can alter
      // the source.
      return WriteFields(const_cast<T&>(v), resolver_);
    } else {
      static_assert(kUnsupportedField<T>, "field type not supported by the data files");
    }
  }
  Json WriteEvent(const EngineEventBase& event);

  Json& object_;
  const RefResolver* resolver_;
};

}  // namespace platform
