#include "platform/data/Json.h"

#include "platform/data/DataError.h"

namespace platform {

Json ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw DataError(file, "", std::string("broken JSON: ") + e.what());
  }
}

}  // namespace platform
