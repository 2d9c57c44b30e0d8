#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Range.h"
#include "platform/data/FieldTraits.h"

namespace platform {

/// A number that a type's data may set, with the range its field declares (if any).
struct NumberField {
  /// Member names from the type's fields down to the number; "" stands for an element of a list.
  std::vector<std::string> path;
  bool integer = false;
  /// 1 for a number, 2 to 4 for a vector of them.
  int components = 1;
  std::optional<Range> range;

  /// The member names joined by '.', lists left out: "SourceObjects.MinNumberOfObject".
  std::string Name() const {
    std::string name;
    for (const std::string& step : path)
      if (!step.empty()) name += (name.empty() ? "" : ".") + step;
    return name;
  }
};

/// Lists the numbers of a type's fields, into records and lists of records: every integer and float,
/// and the vectors that declare a range. Enums, flags and references are not numbers here.
class NumberFieldLister {
 public:
  std::vector<NumberField> fields;

  template <class T>
  void operator()(const char* name, T& field) {
    Visit(name, field, std::nullopt);
  }
  template <class T>
  void operator()(const char* name, T& field, Range range) {
    Visit(name, field, range);
  }

  template <class T>
  static std::vector<NumberField> Of(T& object) {
    NumberFieldLister lister;
    object.Fields(lister);
    return lister.fields;
  }

 private:
  template <class T>
  static constexpr bool kIsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
  template <class T>
  void Visit(const std::string& name, T& field, std::optional<Range> range) {
    if constexpr (kIsNumber<T>) {
      Add({name}, std::is_integral_v<T>, 1, range);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
      if (range) Add({name}, false, T::length(), range);
    } else if constexpr (VectorElement<T>::kIsVector) {
      using E = typename VectorElement<T>::Type;
      if constexpr (kIsNumber<E>) {
        Add({name, ""}, std::is_integral_v<E>, 1, range);
      } else if constexpr (HasFields<E>) {
        E element{};
        Nested({name, ""}, element);
      }
    } else if constexpr (HasFields<T> && !kIsEvent<T>) {
      Nested({name}, field);
    }
  }
  void Add(std::vector<std::string> steps, bool integer, int components, std::optional<Range> range) {
    NumberField f{prefix_, integer, components, range};
    f.path.insert(f.path.end(), steps.begin(), steps.end());
    fields.push_back(std::move(f));
  }
  template <class R>
  void Nested(const std::vector<std::string>& steps, R& record) {
    const std::size_t depth = prefix_.size();
    prefix_.insert(prefix_.end(), steps.begin(), steps.end());
    record.Fields(*this);
    prefix_.resize(depth);
  }

  std::vector<std::string> prefix_;
};

}  // namespace platform
