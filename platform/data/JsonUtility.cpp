/*
 * Parses text and refuses any document whose top level is not an object, throwing DataError that
 * names `source`.
 */
#include "platform/data/JsonUtility.h"

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace platform {

Json JsonUtility::Parse(const std::string& text, const std::string& source) {
  Json doc = ParseJson(text, source);
  if (!doc.is_object()) throw DataError(source, "", "expected a JSON object");
  return doc;
}

}  // namespace platform
