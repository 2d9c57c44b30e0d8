#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Range.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/RefResolver.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/GameObject.h"

namespace platform {

class TypeRegistry;

/// Reads serialised fields from a JSON object. Fields absent from the JSON keep their constructed
/// defaults; a member that names no field, or a value of the wrong type, throws DataError with the
/// file and JSON path.
class JsonReader {
 public:
  // Keeps references to `object` and `file`, so both must outlive the reader; the path is its own
  // copy. Fails if `object` is not a JSON object.
  JsonReader(const Json& object, const std::string& file, std::string path, RefResolver* resolver,
             const TypeRegistry* types);

  template <class T>
  void operator()(const char* name, T& field) {
    visited_.push_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;
    Read(*it, field, path_ + "/" + name);
  }
  /// A number field, or a vector or list of numbers, that must lie within `range`.
  template <class T>
  void operator()(const char* name, T& field, Range range) {
    visited_.push_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;
    const std::string path = path_ + "/" + name;
    Read(*it, field, path);
    CheckRange<T>(*it, range, path);
  }

  /// Throws for members that no field took (unless lenient).
  void Finish() const;
  /// Lenient readers ignore members that name no field (the JSON utility's reading of saved records).
  void SetLenient(bool lenient) { lenient_ = lenient; }

  /// Reads a whole record or object of a type with Fields, running its after-read hook.
  template <class T>
  static void ReadFields(T& target, const Json& object, const std::string& file, const std::string& path,
                         RefResolver* resolver, const TypeRegistry* types) {
    JsonReader reader(object, file, path, resolver, types);
    target.Fields(reader);
    reader.Finish();
    // The hook comes last, so it sees all fields filled and does not run when a field or Finish
    // has thrown.
    if constexpr (HasAfterRead<T>) target.OnAfterRead();
  }

  // Takes the path as an argument because the fault may lie deeper than path_, as in "/items/3".
  // Since it never returns, the checks that call it need no else branch.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

 private:
  template <class T>
  void Read(const Json& j, T& out, const std::string& path) {
    // The order of the branches matters: bool is also an integral type, so it must be caught
    // before the integer branch.
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) Fail(path, "expected true or false");
      out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(kHasEnumInfo<T>, "an enum field needs its value names (PLATFORM_ENUM) so data can be checked");
      if (j.is_string()) {
        auto v = EnumFromName<T>(j.get<std::string>());
        if (!v) Fail(path, "unknown value \"" + j.get<std::string>() + "\"");
        out = *v;
        return;
      }
      if (!j.is_number_integer()) Fail(path, "expected an enum name or integer");
      const auto count = EnumInfo<T>::kNames.size();
      // An enum with three names accepts 0 to 2. Unsigned values are compared as unsigned, because
      // 18446744073709551615 taken as int64_t would turn into -1.
      const bool inRange = j.is_number_unsigned()
                               ? j.get<uint64_t>() < count
                               : j.get<int64_t>() >= 0 && j.get<int64_t>() < static_cast<int64_t>(count);
      if (!inRange)
        Fail(path, "enum value " + j.dump() + " out of range: 0 to " + std::to_string(count - 1));
      out = static_cast<T>(j.get<int64_t>());
    } else if constexpr (std::is_integral_v<T>) {
      out = ReadInteger<T>(j, path);
    } else if constexpr (std::is_floating_point_v<T>) {
      out = static_cast<T>(ReadNumber(j, path, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) Fail(path, "expected a string");
      out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
      ReadFloats(j, &out[0], T::length(), path);
    } else if constexpr (std::is_same_v<T, Quat>) {
      out = ReadRotation(j, path);
    } else if constexpr (RefTarget<T>::kIsRef) {
      out = ResolveRef<typename RefTarget<T>::Type>(j, path);
    } else if constexpr (VectorElement<T>::kIsVector) {
      if (!j.is_array()) Fail(path, "expected an array");
      // Clearing first gives every element fresh defaults; resizing alone would keep old elements,
      // whose values would survive wherever a record leaves out a field.
      out.clear();
      out.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], path + "/" + std::to_string(i));
    } else if constexpr (kIsEvent<T>) {
      ReadEvent(j, out, path);
    } else if constexpr (HasFields<T>) {
      if (!j.is_object()) Fail(path, "expected an object");
      // A nested record gets its own reader and so its own visited names; sharing them would let
      // an outer field's name pass as known inside. Its after-read hook runs before that of the
      // enclosing record.
      JsonReader nested(j, file_, path, resolver_, types_);
      nested.lenient_ = lenient_;
      out.Fields(nested);
      nested.Finish();
      if constexpr (HasAfterRead<T>) out.OnAfterRead();
    } else {
      // The condition depends on T, so it fails the build only when a field of an unsupported type
      // is actually read.
      static_assert(kUnsupportedField<T>, "field type not supported by the data files");
    }
  }

  template <class T>
  Ref<T> ResolveRef(const Json& j, const std::string& path) {
    // Null gives an empty reference, while a string that resolves to nothing is an error.
    if (j.is_null()) return {};
    if (!j.is_string()) Fail(path, "expected a reference string or null");
    Object* o = ResolveObject(j.get<std::string>(), path);
    T* target = dynamic_cast<T*>(o);
    // A component field may also name a scene object, which then stands for its component of type
    // T.
    if constexpr (std::is_base_of_v<Component, T>) {
      if (!target)
        if (auto* go = dynamic_cast<GameObject*>(o)) target = go->GetComponent<T>();
    }
    if (!target) Fail(path, "reference \"" + j.get<std::string>() + "\" is not of the field's type");
    return Ref<T>(target);
  }

  /// The value read into a T (a number, a vector or a list of numbers) lies within `range`; checked on
  /// the JSON number, before a float field rounds it.
  template <class T>
  void CheckRange(const Json& j, Range range, const std::string& path) const {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      if (!range.Contains(j.get<double>()))
        Fail(path, std::string(std::is_integral_v<T> ? "integer " : "number ") + j.dump() +
                       " out of range: " + range.Text());
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
      for (std::size_t i = 0; i < j.size(); ++i)
        CheckRange<float>(j[i], range, path + "/" + std::to_string(i));
    } else if constexpr (VectorElement<T>::kIsVector) {
      for (std::size_t i = 0; i < j.size(); ++i)
        CheckRange<typename VectorElement<T>::Type>(j[i], range, path + "/" + std::to_string(i));
    } else {
      static_assert(kUnsupportedField<T>, "a range applies to numbers, vectors and lists of numbers");
    }
  }

  /// An integer that fits T; anything else fails naming the path.
  template <class T>
  T ReadInteger(const Json& j, const std::string& path) const {
    // A number written as 3.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!j.is_number_integer()) Fail(path, "expected an integer");
    // The parser keeps non-negative integers unsigned, so values past the int64 range stay positive.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                          : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                (j.get<int64_t>() < 0 || static_cast<uint64_t>(j.get<int64_t>()) <=
                                                             static_cast<uint64_t>(std::numeric_limits<T>::max()));
    // For an int8_t field, 200 fails because it exceeds 127; for a uint8_t field, -1 fails against
    // the minimum of 0.
    if (!fits) Fail(path, "integer " + j.dump() + " out of range: " + std::to_string(std::numeric_limits<T>::min()) +
                              " to " + std::to_string(std::numeric_limits<T>::max()));
    // Reads by the stored kind, so a uint64_t field keeps values above the int64_t maximum intact.
    return j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
  }
  /// A number within plus or minus `limit` (a float's range for float fields).
  double ReadNumber(const Json& j, const std::string& path, double limit) const;
  Object* ResolveObject(const std::string& reference, const std::string& path);
  void ReadFloats(const Json& j, float* out, int count, const std::string& path);
  Quat ReadRotation(const Json& j, const std::string& path);
  void ReadEvent(const Json& j, EngineEventBase& event, const std::string& path);

  const Json& object_;
  const std::string& file_;
  std::string path_;
  // May be null, in which case any non-null reference fails.
  RefResolver* resolver_;
  // May be null, in which case no listener type can be found and reading an event with listeners
  // fails.
  const TypeRegistry* types_;
  std::vector<const char*> visited_;
  // Passed on to nested readers, so it holds for the whole record tree.
  bool lenient_ = false;
};

}  // namespace platform
