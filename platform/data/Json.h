#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON as the data files use it: objects keep their members in the order they were written.
using Json = nlohmann::ordered_json;

/// Parses JSON text, turning a syntax error into a DataError that names the file and byte offset.
Json ParseJson(const std::string& text, const std::string& file);
/// Reads and parses a whole file; a DataError names the file when it cannot be read or is not JSON.
Json ReadJsonFile(const std::string& file);
/// Throws a DataError at `path` + "/member" for the first member of `object` not in `known`.
void RequireKnownMembers(const Json& object, std::initializer_list<std::string_view> known, const std::string& file,
                         const std::string& path);

}  // namespace platform
