#pragma once

#include <string>

#include "platform/data/JsonReader.h"
#include "platform/data/JsonTextWriter.h"
#include "platform/data/JsonWriter.h"

namespace platform {

/// An object's serialised fields as one compact JSON object and back. Runs the type's
/// `OnBeforeWrite()` before writing and `OnAfterRead()` after reading, when it has them.
class JsonUtility {
 public:
  template <class T>
  static std::string ToJson(T& object) {
    return JsonWriter::WriteFields(object, nullptr).dump();
  }
  /// The same text as ToJson into `text`, whose capacity it keeps (JsonTextWriter's field types only).
  template <class T>
  static void ToJson(T& object, std::string& text) {
    text.clear();
    JsonTextWriter(text).WriteFields(object);
  }

  /// Overwrites the fields present in `text`; others keep their values. Members that name no field are
  /// ignored. Throws DataError naming `source` for text that is not a JSON object or has a wrong type.
  template <class T>
  static void FromJsonOverwrite(const std::string& text, T& object, const std::string& source = "json") {
    const Json doc = Parse(text, source);
    JsonReader reader(doc, source, "", nullptr, nullptr);
    reader.SetLenient(true);
    object.Fields(reader);
    if constexpr (HasAfterRead<T>) object.OnAfterRead();
  }

  template <class T>
  static T FromJson(const std::string& text, const std::string& source = "json") {
    T object;
    FromJsonOverwrite(text, object, source);
    return object;
  }

 private:
  static Json Parse(const std::string& text, const std::string& source);
};

}  // namespace platform
