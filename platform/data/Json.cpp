#include "platform/data/Json.h"

#include "platform/data/DataError.h"
#include "platform/persistence/Files.h"

namespace platform {

Json ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw DataError(file, "", std::string("broken JSON: ") + e.what());
  }
}

Json ReadJsonFile(const std::string& file) {
  auto text = Files::ReadAllText(file);
  if (!text) throw DataError(file, "", "cannot read the file");
  return ParseJson(*text, file);
}

void RequireKnownMembers(const Json& object, std::initializer_list<std::string_view> known, const std::string& file,
                         const std::string& path) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool isKnown = false;
    for (std::string_view k : known) isKnown |= it.key() == k;
    if (!isKnown) throw DataError(file, path + "/" + it.key(), "unknown member \"" + it.key() + "\"");
  }
}

}  // namespace platform
