#pragma once

#include <string>
#include <string_view>

namespace platform {

class Object;

/// Turns reference strings of a data file into objects and back.
///   "#id"         an object or component with that id in the same file
///   "asset:PATH"  a data asset or a template, PATH relative to the assets folder
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// The object, or null when nothing has that name. May throw DataError for a broken asset.
  virtual Object* Resolve(std::string_view reference) = 0;
  /// The reference string that names `object` (empty JSON null when it has none).
  virtual std::string Describe(const Object& object) const = 0;
};

}  // namespace platform
