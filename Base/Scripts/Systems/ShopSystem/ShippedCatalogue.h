#pragma once

#include <string_view>

/// The bytes of StreamingFiles/XML/item_data.xml as the build found it: the catalogue a player starts
/// from when the catalogue file is missing or cannot be read. Defined by a source the build generates.
std::string_view ShippedCatalogue();
