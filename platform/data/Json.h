#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON as the data files use it: objects keep their members in the order they were written.
using Json = nlohmann::ordered_json;

/// Parses JSON text, turning a syntax error into a DataError that names the file and byte offset.
Json ParseJson(const std::string& text, const std::string& file);
/// Reads and parses a whole file; a DataError names the file when it cannot be read or is not JSON.
Json ReadJsonFile(const std::string& file);

}  // namespace platform
