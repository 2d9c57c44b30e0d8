#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Range.h"
#include "platform/data/EnumInfo.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/Json.h"

namespace platform {

/// Writes serialised fields straight as compact JSON text, the bytes JsonWriter's document would dump
/// to, without building the document: text written again and again (a save) then reuses its string's
/// capacity and takes nothing from the heap. For records of whole numbers, booleans, strings, enums
/// and lists of them only; anything else (floats, references, events) goes through JsonWriter.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& text) : text_(text) {}

  /// `source`'s fields as one object appended to the text, running its before-write hook.
  template <class T>
  void WriteFields(T& source) {
    if constexpr (HasBeforeWrite<T>) source.OnBeforeWrite();
    text_ += '{';
    const bool outerFirst = first_;
    first_ = true;
    source.Fields(*this);
    first_ = outerFirst;
    text_ += '}';
  }

  template <class T>
  void operator()(const char* name, const T& field) {
    if (!first_) text_ += ',';
    first_ = false;
    WriteString(name);
    text_ += ':';
    Write(field);
  }
  template <class T>
  void operator()(const char* name, const T& field, Range) {
    (*this)(name, field);
  }

 private:
  template <class T>
  void Write(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      text_ += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
      WriteString(v);
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (kHasEnumInfo<T>) {
        if (const std::string_view name = EnumName(v); !name.empty()) return WriteString(name);
      }
      WriteInteger(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
      WriteInteger(v);
    } else if constexpr (VectorElement<T>::kIsVector) {
      text_ += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) text_ += ',';
        Write(v[i]);
      }
      text_ += ']';
    } else if constexpr (HasFields<T>) {
      WriteFields(const_cast<T&>(v));
    } else {
      static_assert(kUnsupportedField<T>, "field type not written as text directly; use JsonWriter");
    }
  }

  template <class N>
  void WriteInteger(N n) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    text_.append(digits, end);
  }

  void WriteString(std::string_view s) {
    // Printable ASCII needs no escape; the rest (control characters, quotes, UTF-8, bytes that are
    // not UTF-8) is left to the library, so the bytes and the errors stay the document's own.
    for (const char c : s)
      if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
        text_ += Json(std::string(s)).dump();
        return;
      }
    text_ += '"';
    text_ += s;
    text_ += '"';
  }

  std::string& text_;
  bool first_ = true;
};

}  // namespace platform
